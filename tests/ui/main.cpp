// Runs the GUI tests headless: a QApplication on the offscreen platform, as the program's own.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

#include <filesystem>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt keeps for itself on Linux (the file dialog's state, the runtime folder) goes into a
    // folder of the run, removed after it, instead of the user's own or one left in /tmp.
    const quorlin::test::TempDir run;
    const std::string config = run.MakeFolder("config");
    const std::string runtime = run.MakeFolder("runtime");
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);  // as Qt requires
    qputenv("XDG_CONFIG_HOME", config.c_str());
    qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    int status = 0;
    {
        QApplication application(argc, argv);
        QApplication::setWindowIcon(QIcon(QStringLiteral(QUORLIN_ICON_PATH)));
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
