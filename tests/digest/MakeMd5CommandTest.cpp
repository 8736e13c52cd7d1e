#include "digest/MakeMd5Command.h"

#include "support/Md5sum.h"
#include "support/RecordingMd5Host.h"
#include "support/SlowFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

TEST(MakeMd5CommandTest, StartPatternOpensInTheMediaFolder)
{
    EXPECT_EQ(MakeMd5StartPattern("/srv/ads/*.ts"), "/srv/ads/*.*");
    EXPECT_EQ(MakeMd5StartPattern(""), "*.*");
}

// Stopped while the second file is read: the first keeps its new companion, the second keeps its
// old one, and the person is told how many files were left as they were.
TEST(MakeMd5CommandTest, AStopSaysHowManyFilesWereNotHashed)
{
    const test::TempDir dir;
    const std::string first = dir.Write("first.ts", "first");
    const std::string second = dir.Write("second.ts", std::string(1 << 20, 's'));
    dir.Write("second.md5", "older");
    test::SlowFileSystem disk("second.ts");
    test::RecordingMd5Host host;
    host.stopWhenWaitingFor = second;

    EXPECT_EQ(FillMd5ForFiles({first, second}, host, disk), 1u);
    EXPECT_EQ(
        host.messages.Texts(),
        std::vector<std::string>{"Stopped: 1 of the 2 files was not hashed; its MD5 file is as it was."});
    EXPECT_EQ(test::ReadFile(dir / "first.md5"), test::Md5sumOf(first));
    EXPECT_EQ(test::ReadFile(dir / "second.md5"), "older");
}

}  // namespace
}  // namespace quorlin
