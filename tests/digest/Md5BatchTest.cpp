// Several files hashed at once must look, from outside, like one file after another: the same
// companions, the same messages in the same order.
#include "digest/Md5Batch.h"

#include "support/FaultyFileSystem.h"
#include "support/Md5sum.h"
#include "support/RecordingMd5Host.h"
#include "support/SlowFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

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

// Progress never goes back, even when later files finish while the first is still being hashed:
// the first file's companion is held back until the window has been told that the other two are
// done, and what it is told after the first file is delivered must not be less.
TEST(Md5BatchTest, ProgressNeverGoesBackWhenLaterFilesFinishFirst)
{
    TempDir dir;
    const std::string first = dir.Write("first.ts", Bytes(2 << 20, 'f'));
    const std::string second = dir.Write("second.ts", "s");
    const std::string third = dir.Write("third.ts", "t");

    // Tells the held-back companion each time the window is told of progress.
    struct SignallingHost : RecordingMd5Host {
        void ShowProgress(double fraction) override
        {
            RecordingMd5Host::ShowProgress(fraction);
            const std::lock_guard lock(mutex);
            highest = std::max(highest, fraction);
            told.notify_all();
        }
        std::mutex mutex;
        std::condition_variable told;
        double highest = 0;
    } host;
    test::FaultyFileSystem disk;
    disk.beforeCreate = [&host](const std::string& target) {
        if (target.find("first.md5") == std::string::npos)
            return;
        std::unique_lock lock(host.mutex);
        host.told.wait_for(lock, std::chrono::seconds(10), [&host] { return host.highest >= 2.0 / 3.0; });
    };

    Md5Batch(disk, 2).Run({first, second, third}, host);

    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_GE(host.highest, 2.0 / 3.0) << "the later files were not reported while the first was held";
    EXPECT_TRUE(std::is_sorted(host.progress.begin(), host.progress.end()));
    EXPECT_EQ(host.progress.back(), 1.0);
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

// A stop asked for while a file is read ends that file where it is: its old companion stays, no
// later file is started, and what was hashed before keeps its companion. Nothing is said of the
// stopped files; the caller says how many there were.
TEST(Md5BatchTest, AStopLeavesEveryCompanionWholeOrAsItWas)
{
    TempDir dir;
    const std::string done = dir.Write("done.ts", Bytes(3 << 20, 'd'));
    const std::string slow = dir.Write("slow.ts", Bytes(1 << 20, 's'));
    dir.Write("slow.md5", "an older companion");
    const std::string after = dir.Write("after.ts", "a");
    test::SlowFileSystem disk("slow.ts");

    RecordingMd5Host host;
    host.stopWhenWaitingFor = slow;
    Md5Batch batch(disk, 1);
    const std::vector<bool> failed = batch.Run({done, slow, after}, host);

    EXPECT_EQ(failed, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(batch.Stopped(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_EQ(ReadFile(dir / "done.md5"), test::Md5sumOf(done));
    EXPECT_EQ(ReadFile(dir / "slow.md5"), "an older companion");
    EXPECT_FALSE(test::Exists(dir / "after.md5"));
    EXPECT_EQ(test::ListNames(dir.Path()).size(), 5u) << "a temporary file was left";
}

TEST(Md5BatchTest, NoFilesMeansNoWorkAndNoProgress)
{
    RecordingMd5Host host;
    EXPECT_TRUE(Md5Batch(FileSystem::Local()).Run({}, host).empty());
    EXPECT_TRUE(host.progress.empty());
}

}  // namespace
}  // namespace quorlin
