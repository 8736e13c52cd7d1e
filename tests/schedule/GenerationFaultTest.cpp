// The generation run against a file system that fails: nothing is lost, nothing cut off stands
// under a schedule's name, and no failure ends in the success message.
#include "schedule/ScheduleGenerator.h"

#include "common/ControlId.h"
#include "common/LocalFolderLock.h"

#include "digest/TCMD5.h"
#include "schedule/ScheduleFileName.h"
#include "support/FakeGenerationHost.h"
#include "support/FaultyFileSystem.h"
#include "support/Gate.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace quorlin {
namespace {

using namespace GenerationMessages;
using test::FakeGenerationHost;
using test::FaultyFileSystem;
using test::ReadFile;

class GenerationFaultTest : public testing::Test {
protected:
    GenerationFaultTest()
    {
        request.zoneId = "0295";
        request.periodText = "10";  // about 5 MB a day: the writer hands it over in many pieces
        request.spotBudgetText = "60";
        request.firstDate = {2018, 1, 1};
        request.lastDate = {2018, 1, 4};
        request.fromTime = {6, 0, 0};
        request.toTime = {5, 59, 59};
        request.zoneIndex = 15;
        request.dayOffset = 6;
        request.ads = {{"a.ts", 20}, {"b.ts", 20}, {"c.ts", 20}};
        request.firstPath = Day(1);
    }

    std::string Day(int day) const
    {
        return BuildScheduleFileName(m_dir / "x.sch", {2018, 1, day}, "0295", "VORN", 1);
    }
    std::string Companion(int day) const { return Day(day).substr(0, Day(day).size() - 4) + ".md5"; }

    FakeGenerationHost Run(FileSystem& fileSystem)
    {
        FakeGenerationHost host(request.firstPath, "0295", 1, fileSystem);
        GenerateSchedules(request, settings, host, fileSystem);
        return host;
    }

    // Days 1 and 2 are whole, each with the companion of exactly its bytes.
    void ExpectEarlierDaysIntact()
    {
        for (const int day : {1, 2}) {
            TCMD5 md5;
            ASSERT_TRUE(md5.HashFile(Day(day), FileSystem::Local())) << day;
            EXPECT_TRUE(ReadFile(Day(day)).ends_with("</Schedule>")) << day;
            EXPECT_EQ(ReadFile(Companion(day)), md5.GetDigest()) << day;
        }
    }

    // What the folder holds besides the lock file, which stays there from run to run.
    std::vector<std::string> Names() const { return test::ScheduleFolderNames(m_dir.Path()); }

    test::TimeZoneScope m_zone{"Europe/Berlin"};
    test::TempDir m_dir;
    GenerationRequest request;
    ScheduleSettings settings;
};

TEST_F(GenerationFaultTest, ADiskThatFillsUpOnTheThirdDayLeavesNothingCutOffUnderItsName)
{
    FaultyFileSystem disk;
    disk.writeFault = FaultyFileSystem::Fault{"20180103", 3 << 20};
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    ExpectEarlierDaysIntact();
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"20180101-0295-VORN-1.md5", "20180101-0295-VORN-1.sch",
                                        "20180102-0295-VORN-1.md5", "20180102-0295-VORN-1.sch"}));
}

#ifndef _WIN32
// The operating system itself refuses the bytes: a limit on the size of the files this process
// may write makes write() fail part-way, as a full disk does, through the real file code. Windows
// has no such limit; the injected full disk above stands in for it there.
TEST_F(GenerationFaultTest, TheSystemRefusingBytesIsAFailedWriteToo)
{
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_dir.Write("20180101-0295-VORN-1.sch", "the schedule on air now");
    rlimit limited = previous;
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const FakeGenerationHost host = Run(FileSystem::Local());
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    EXPECT_EQ(ReadFile(Day(1)), "the schedule on air now");
    EXPECT_EQ(Names(), std::vector<std::string>{"20180101-0295-VORN-1.sch"});
}
#endif

#ifndef _WIN32
// Windows does not let a folder that holds an open file be removed.
TEST_F(GenerationFaultTest, AFolderThatDisappearsWhileADayIsWrittenStopsTheRun)
{
    FaultyFileSystem disk;
    test::Gate firstDayDone;  // the first day goes to disk on another thread
    disk.afterCommit = [&](const std::string& target, bool) {
        if (target == Companion(1))
            firstDayDone.Open();
    };
    disk.afterFirstWrite = [&](const std::string& target) {
        if (target == Day(2)) {
            EXPECT_TRUE(firstDayDone.Wait());
            std::filesystem::remove_all(m_dir.Path());
        }
    };
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
}
#endif

TEST_F(GenerationFaultTest, ACompanionCutOffByAFullDiskStopsTheRunAndKeepsTheOlderOne)
{
    m_dir.Write("20180102-0295-VORN-1.md5", "0cc175b9c0f1b6a831c399e269772661");
    FaultyFileSystem disk;
    disk.writeFault = FaultyFileSystem::Fault{"20180102-0295-VORN-1.md5", 16};
    const FakeGenerationHost host = Run(disk);
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].caption, "Fill MD5");
    EXPECT_EQ(host.messages.shown[0].text, "Can't create MD5 file '" + Companion(2) + "'");
    EXPECT_EQ(ReadFile(Companion(2)), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_TRUE(ReadFile(Day(2)).ends_with("</Schedule>"));  // the schedule itself was whole
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
    EXPECT_FALSE(test::Exists(Day(3)));
}

// A run into a folder that another run is writing into is refused before it writes anything, so
// that each schedule and its companion come from one run.
TEST_F(GenerationFaultTest, ARunIntoAFolderThatAnotherRunHoldsIsRefusedUntouched)
{
    m_dir.Write("20180101-0295-VORN-1.sch", "the other run's schedule");
    const FolderLockAttempt other = FileSystem::Local().LockFolder(m_dir / "");
    ASSERT_EQ(other.state, FolderLockState::Held);
    FaultyFileSystem disk;
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{FolderBusyMessage(m_dir / "")});
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    EXPECT_EQ(Names(), std::vector<std::string>{"20180101-0295-VORN-1.sch"});
    EXPECT_EQ(ReadFile(Day(1)), "the other run's schedule");
}

// Where no lock can be had (a share without locks), the run goes on as before.
TEST_F(GenerationFaultTest, AFolderWithoutLocksIsStillWritten)
{
    FaultyFileSystem disk;
    disk.lockFault = FolderLockState::NotTaken;
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    EXPECT_EQ(host.written.size(), 4u);
}

}  // namespace
}  // namespace quorlin
