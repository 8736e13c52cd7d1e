// quorlin-cli generate without media files takes the ad list the desktop program kept: its files
// checked as "Add..." checks them, none hashed again, the first avail starting with its selected row.
#include "cli/CliProcess.h"
#include "support/GoldenSchedule.h"
#include "support/Md5sum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

#ifndef _WIN32  // the kept list is written here as the desktop program's settings file holds it
using test::ReadFile;

class KeptAdListCliTest : public testing::Test {
protected:
    KeptAdListCliTest()
    {
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            m_dir.Write(std::string("media/") + name, std::string(name) + " payload");
        m_dir.MakeFolder("schedule");
    }

    void KeepList(const std::string& selected)
    {
        std::string text = "[Quorlin]\n";
        int index = 0;
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            text += "AdList\\" + std::to_string(++index) + "\\Path=" + (m_dir / "media/") + name + "\n";
        text += "AdList\\size=3\nAdListSelected=" + selected + "\n";
        m_dir.Write("config/Tavicor-ORX/quorlin.conf", text);
    }

    test::CliResult Generate() const
    {
        return test::RunCli(QString::fromStdString(m_dir.Path().string()),
                            {"generate", "--zone-id", "0295", "--period", "3600", "--spot", "60",
                             "--day-offset", "6", "--time-zone", "+03:00", "--first", "2017-12-05",
                             "--schedule", QString::fromStdString(m_dir / "schedule")});
    }

    test::TempDir m_dir;
};

TEST_F(KeptAdListCliTest, GeneratesFromTheKeptListWithoutHashingItsFiles)
{
    KeepList("-1");
    const test::CliResult result = Generate();
    const std::string schedule = m_dir / "schedule/20171205-0295-VORN-1.sch";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, schedule + "\nAll done !!!\n");
    EXPECT_EQ(ReadFile(schedule), ReadFile(test::kGoldenSchedulePath));
    EXPECT_EQ(ReadFile(m_dir / "schedule/20171205-0295-VORN-1.md5"), test::Md5sumOf(schedule));
    for (const char* companion : {"media/a.md5", "media/b.md5", "media/c.md5"})
        EXPECT_FALSE(test::Exists(m_dir / companion)) << companion;
}

TEST_F(KeptAdListCliTest, TheFirstAvailStartsWithTheKeptSelection)
{
    KeepList("1");
    const test::CliResult result = Generate();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch");
    const std::size_t first = text.find("spotId=\"");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.substr(first, 13), "spotId=\"b.ts\"");
}

TEST_F(KeptAdListCliTest, WithoutMediaFilesOrAKeptListItIsAUsageError)
{
    const test::CliResult result = Generate();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("no media file given, and the desktop program kept no ad list"),
              std::string::npos)
        << result.err;
    const test::CliResult help =
        test::RunCli(QString::fromStdString(m_dir.Path().string()), {"generate", "--help"});
    EXPECT_NE(help.out.find("Without media files it takes the ad list the desktop program kept"),
              std::string::npos)
        << help.out;
}

// A hand-edited size of two thousand million beside one entry: every command that reads the
// defaults, the help included, reads the one entry at once (it was minutes at full CPU).
TEST_F(KeptAdListCliTest, AHugeKeptSizeCostsOnlyTheEntriesThere)
{
    m_dir.Write("config/Tavicor-ORX/quorlin.conf",
                "[Quorlin]\nAdList\\1\\Path=" + (m_dir / "media/a.ts") + "\nAdList\\size=2147483647\n");
    const test::CliResult help =
        test::RunCli(QString::fromStdString(m_dir.Path().string()), {"generate", "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("desktop program kept (1 files)"), std::string::npos) << help.out;
    const test::CliResult result = Generate();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (m_dir / "schedule/20171205-0295-VORN-1.sch") + "\nAll done !!!\n");
}
#endif

}  // namespace
}  // namespace quorlin
