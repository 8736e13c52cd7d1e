#include "ui/UserGuide.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

namespace quorlin {
namespace {

using test::TempDir;

// Where each form of the program keeps the guide, found from the program's folder.
TEST(UserGuideTest, IsFoundWhereEachInstallationPutsIt)
{
    struct Case {
        const char* guide;  // written under the folder, or nothing
        const char* program;  // the program's folder
        const char* found;  // relative to the folder, or nothing
    };
    const Case cases[] = {
        {"Quorlin/user-guide.html", "Quorlin", "Quorlin/user-guide.html"},  // Windows: beside it
        {"usr/share/doc/quorlin/user-guide.html", "usr/bin",
         "usr/share/doc/quorlin/user-guide.html"},  // Debian
        {"usr/share/doc/quorlin/user-guide.html", "opt/bin", nullptr},  // another prefix's guide
        {"Quorlin/README.txt", "Quorlin", nullptr},  // the zip's folder without a guide
    };
    for (const Case& c : cases) {
        const TempDir dir;
        dir.Write(c.guide, "<html></html>");
        dir.MakeFolder(c.program);
        const QString found = FindUserGuide(QString::fromStdString(dir / c.program));
        EXPECT_EQ(found, c.found ? QDir::cleanPath(QString::fromStdString(dir / c.found)) : QString())
            << c.guide << " from " << c.program;
    }
}

}  // namespace
}  // namespace quorlin
