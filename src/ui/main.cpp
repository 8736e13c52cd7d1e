#include "app/BuildInfo.h"
#include "app/CQuorlinApp.h"
#include "app/RunningMarker.h"
#include "app/SettingsStore.h"
#include "common/FileSystem.h"
#include "common/ReleaseFreedMemory.h"
#include "ui/ApplicationIcon.h"
#include "ui/DesktopWindowRunner.h"
#include "ui/QtUserPrompts.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    quorlin::AllocateFromOnePool();
    [[maybe_unused]] const quorlin::RunningMarker
        running;  // the installer leaves this installation alone meanwhile
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(quorlin::kProgramVersion));
    QApplication::setWindowIcon(quorlin::ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quorlin"));

    // The settings follow the program's file name, so a copy under another name keeps its own.
    quorlin::SettingsStore store(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    quorlin::QtUserPrompts prompts;
    quorlin::DesktopWindowRunner mainWindow(store.LoadFtpCredentials(), prompts,
                                            quorlin::FileSystem::Local());
    return quorlin::CQuorlinApp().InitInstance(store, mainWindow);
}
