#include "app/SettingsStore.h"
#include "cli/CommandLine.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorlin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORLIN_VERSION));
    // The desktop program's settings, read only.
    const quorlin::SettingsStore store(quorlin::SettingsStore::DesktopApplicationName());
    return quorlin::RunCommandLine(QCoreApplication::arguments(), store, std::cout, std::cerr);
}
