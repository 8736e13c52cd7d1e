// Runs the GUI tests headless: a QApplication on the offscreen platform, as the program's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(QUORLIN_ICON_PATH)));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
