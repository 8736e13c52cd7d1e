// Several files hashed at once must look, from outside, like one file after another: the same
// companions, the same messages in the same order.
#include "digest/Md5Batch.h"

#include "support/FaultyFileSystem.h"
#include "support/Md5sum.h"
#include "support/RecordingMd5Host.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorlin {
namespace {

using test::ReadFile;
using test::RecordingMd5Host;
using test::RecordingMessages;
using test::TempDir;

std::string Bytes(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return bytes;
}

TEST(Md5BatchTest, WritesEachFilesCompanionAsMd5sumComputesIt)
{
    TempDir dir;
    // Empty, one byte, around the 1 MiB piece, and several pieces.
    const std::vector<std::size_t> sizes = {0, 1, (1 << 20) - 1, 1 << 20, (1 << 20) + 1, (5 << 20) + 17};
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        paths.push_back(
            dir.Write("spot" + std::to_string(i) + ".ts", Bytes(sizes[i], static_cast<char>('a' + i))));

    RecordingMd5Host host;
    const std::vector<bool> failed = Md5Batch(FileSystem::Local(), 3).Run(paths, host);
    const std::vector<double>& progress = host.progress;

    EXPECT_EQ(failed, std::vector<bool>(sizes.size(), false));
    EXPECT_TRUE(host.messages.shown.empty());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(ReadFile(dir / ("spot" + std::to_string(i) + ".md5")), test::Md5sumOf(paths[i])) << i;
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
}

// The first file is the largest and fails last, yet every message still comes in file order,
// and the files after a failure are done.
TEST(Md5BatchTest, MessagesComeInTheOrderOfTheFiles)
{
    TempDir dir;
    const std::string large = dir.Write("large.ts", Bytes(8 << 20, 'l'));
    const std::string missing = dir / "missing.ts";
    const std::string blocked = dir.Write("blocked.ts", "b");
    dir.MakeFolder("blocked.md5");
    const std::string fine = dir.Write("fine.ts", "f");
    test::FaultyFileSystem disk;
    disk.readFault = test::FaultyFileSystem::Fault{"large.ts", 7 << 20};

    RecordingMd5Host host;
    const RecordingMessages& messages = host.messages;
    const std::vector<bool> failed = Md5Batch(disk, 4).Run({large, missing, blocked, fine}, host);

    EXPECT_EQ(failed, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Can't calculate MD5 from file '" + large + "'",
                                        "Can't calculate MD5 from file '" + missing + "'",
                                        "Can't create MD5 file '" + (dir / "blocked.md5") + "'"}));
    EXPECT_EQ(messages.shown[0].caption, "Fill MD5");
    EXPECT_EQ(ReadFile(dir / "fine.md5"), test::Md5sumOf(fine));
    EXPECT_FALSE(test::Exists(dir / "large.md5"));
}

// Files that share a companion write it in the order given: the last one listed wins, even when
// an earlier one is much larger and would finish later.
TEST(Md5BatchTest, FilesSharingACompanionAreDoneInTheOrderGiven)
{
    TempDir dir;
    const std::string big = dir.Write("spot.mpg", Bytes(6 << 20, 'm'));
    const std::string small = dir.Write("spot.ts", "abc");
    const std::string other = dir.Write("other.ts", Bytes(3 << 20, 'o'));

    RecordingMd5Host host;
    Md5Batch(FileSystem::Local(), 4).Run({small, big, other, small, big, small}, host);
    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_EQ(ReadFile(dir / "spot.md5"), "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc"
    EXPECT_EQ(ReadFile(dir / "other.md5"), test::Md5sumOf(other));
}

TEST(Md5BatchTest, NoFilesMeansNoWorkAndNoProgress)
{
    RecordingMd5Host host;
    EXPECT_TRUE(Md5Batch(FileSystem::Local()).Run({}, host).empty());
    EXPECT_TRUE(host.progress.empty());
}

}  // namespace
}  // namespace quorlin
