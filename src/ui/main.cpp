#include "app/CQuorlinApp.h"
#include "app/SettingsStore.h"
#include "common/FileSystem.h"
#include "ui/DesktopWindowRunner.h"
#include "ui/QtUserPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QUORLIN_VERSION));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quorlin-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("quorlin"));

    // The settings follow the program's file name, so a copy under another name keeps its own.
    quorlin::SettingsStore store(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    quorlin::QtUserPrompts prompts;
    quorlin::DesktopWindowRunner mainWindow(store.LoadFtpCredentials(), prompts,
                                            quorlin::FileSystem::Local());
    return quorlin::CQuorlinApp().InitInstance(store, mainWindow);
}
