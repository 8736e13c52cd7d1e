// Several files hashed at once must look, from outside, like one file after another: the same
// companions, the same messages in the same order.
#include "digest/Md5Batch.h"

#include "digest/Md5Companion.h"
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
#include <set>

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

// One companion describes one file. Of two files whose companion it would be, the first given
// gets it and each later one is not hashed, with a message naming both; a file given again is
// hashed again, in the order given, and a file that is its own companion claims nothing. Each
// first file is the largest, so a later one would be done first if it were hashed.
struct SharedCompanionCase {
    const char* name;
    std::vector<std::string> files;  // in the folder; "./x" is x by another path
    // Each message: the file it is about, and the earlier file whose companion it shares, or -1
    // for a file that is its own companion.
    std::vector<std::pair<int, int>> said;
    std::vector<std::pair<std::string, int>> companions;  // each companion, and the file it describes
};

void PrintTo(const SharedCompanionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedCompanionTest : public testing::TestWithParam<SharedCompanionCase> {};

TEST_P(SharedCompanionTest, IsWrittenForTheFirstFileAlone)
{
    const SharedCompanionCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const std::string& name = c.files[i];
        paths.push_back(dir / name);
        const std::string file = name.starts_with("./") ? name.substr(2) : name;
        if (!test::Exists(dir / file))
            dir.Write(file, Bytes(i == 0 ? 6 << 20 : 3, static_cast<char>('a' + i)));
    }
    RecordingMd5Host host;
    Md5Batch batch(FileSystem::Local(), 4);
    const std::vector<bool> failed = batch.Run(paths, host);

    std::vector<test::ShownMessage> expected;
    std::vector<bool> written(paths.size(), true);
    for (const auto& [file, earlier] : c.said) {
        const std::string& path = paths[static_cast<std::size_t>(file)];
        expected.push_back({"Fill MD5",
                            earlier < 0 ? "File '" + path + "' is an MD5 file itself: it is not hashed"
                                        : "File '" + path + "' shares its MD5 file '" +
                                    Md5CompanionPath(path) + "' with '" +
                                    paths[static_cast<std::size_t>(earlier)] + "': it is not hashed",
                            MessageIcon::Error});
        written[static_cast<std::size_t>(file)] = false;
    }
    EXPECT_EQ(host.messages.shown, expected);
    EXPECT_EQ(batch.Written(), written);
    for (std::size_t i = 0; i < failed.size(); ++i)
        EXPECT_EQ(failed[i], !written[i]) << i;
    for (const auto& [companion, file] : c.companions)
        EXPECT_EQ(ReadFile(dir / companion), test::Md5sumOf(paths[static_cast<std::size_t>(file)]))
            << companion;
    // No other companion was written.
    std::set<std::string> md5Files;
    for (const std::string& name : test::ListNames(dir.Path())) {
        if (name.ends_with(".md5"))
            md5Files.insert(name);
    }
    std::set<std::string> expectedMd5Files;
    for (const auto& [companion, file] : c.companions)
        expectedMd5Files.insert(companion);
    for (const std::string& name : c.files) {
        if (name.ends_with(".md5"))
            expectedMd5Files.insert(name);
    }
    EXPECT_EQ(md5Files, expectedMd5Files);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SharedCompanionTest,
    testing::Values(
        SharedCompanionCase{
            "two media files of one name", {"spot A.ts", "spot A.mpg"}, {{1, 0}}, {{"spot A.md5", 0}}},
        SharedCompanionCase{
            "the catalogue and the rules", {"media.duration", "media.rules"}, {{1, 0}}, {{"media.md5", 0}}},
        SharedCompanionCase{"two dot-files", {".a", ".b"}, {{1, 0}}, {{".md5", 0}}},
        SharedCompanionCase{"files given again among others",
                            {"spot.ts", "spot.mpg", "other.ts", "spot.ts", "spot.mpg", "spot.ts"},
                            {{1, 0}, {4, 0}},
                            {{"spot.md5", 0}, {"other.md5", 2}}},
        SharedCompanionCase{"one file by two paths", {"spot.ts", "./spot.ts"}, {}, {{"spot.md5", 0}}},
        SharedCompanionCase{
            "one companion by two paths", {"spot.ts", "./spot.mpg"}, {{1, 0}}, {{"spot.md5", 0}}},
        // As "md5 *" gives them: the companion first.
        SharedCompanionCase{
            "a companion before its file", {"spot.md5", "spot.ts"}, {{0, -1}}, {{"spot.md5", 1}}},
#ifdef _WIN32
        SharedCompanionCase {
            "names that differ in case", {"Spot.ts", "spot.mpg"}, {{1, 0}},
            {
                {
                    "Spot.md5", 0
                }
            }
        }
#else
        SharedCompanionCase{
            "names that differ in case", {"Spot.ts", "spot.mpg"}, {}, {{"Spot.md5", 0}, {"spot.md5", 1}}}
#endif
        ));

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
