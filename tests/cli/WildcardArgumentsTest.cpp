#include "cli/WildcardArguments.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

namespace quorlin {
namespace {

using test::TempDir;

TEST(WildcardArgumentsTest, MatchesStarsAndQuestionMarksWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"spot1.ts", "*.ts", true},
        {"SPOT1.TS", "*.ts", true},
        {"caf\xC3\xA9.ts", "CAF\xC3\x89.TS", true},  // case folding beyond ASCII
        {"spot1.tsx", "*.ts", false},
        {"a.b.ts", "*.ts", true},
        {"a.ts", "?.ts", true},
        {"ab.ts", "?.ts", false},
        {".ts", "?.ts", false},
        {"abcbc", "a*bc", true},  // the star has to give back what it took
        {"abcd", "a*c", false},
        {"spot", "spot*", true},  // a star may match nothing
        {"README", "*.*", true},  // as on Windows: "*.*" takes names without a dot too
        {"README", "*.", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
            << c.name << " against " << c.pattern;
    }
}

TEST(WildcardArgumentsTest, ExpandsFileArgumentsIntoTheMatchingNamesInOrderAndNamesTheUnmatched)
{
    const TempDir dir;
    for (const char* name : {"b.ts", "A.ts", "c.TS", "notes.txt", "x.tsx"})
        dir.Write(std::string("media/") + name, "");
    dir.MakeFolder("media/old.ts");  // folders match too, as the C run-time's expansion has it
    const QString media = QString::fromStdString(dir / "media") + u'/';

    const QStringList arguments{media + "*.ts", media + "notes.txt", media + "*.mpg",
                                QString::fromStdString(dir / "med*") + "/b.ts", QStringLiteral("plain")};
    const ExpandedArguments expanded = ExpandWildcards(arguments, FileSystem::Local());
    EXPECT_EQ(
        expanded.files,
        (QStringList{media + "A.ts", media + "b.ts", media + "c.TS", media + "old.ts", media + "notes.txt",
                     QString::fromStdString(dir / "med*") + "/b.ts",  // wildcards only in the name
                     QStringLiteral("plain")}));
    EXPECT_EQ(expanded.unmatched, QStringList{media + "*.mpg"});  // for the command to report
}

}  // namespace
}  // namespace quorlin
