// The generation run against a file system that fails: nothing is lost, nothing cut off stands
// under a schedule's name, and no failure ends in the success message.
#include "schedule/ScheduleGenerator.h"

#include "common/ControlId.h"
#include "common/LocalFileSystem.h"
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

#include <functional>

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
        request.spotBudgetText = "10";  // three spots an avail, as long as the period
        request.firstDate = {2018, 1, 1};
        request.lastDate = {2018, 1, 4};
        request.fromTime = {6, 0, 0};
        request.toTime = {5, 59, 59};
        request.zoneIndex = 15;
        request.dayOffset = 6;
        request.ads = {{"a.ts", 3}, {"b.ts", 3}, {"c.ts", 4}};
        request.firstPath = Day(1);
    }

    std::string Day(int day) const
    {
        return BuildScheduleFileName(m_dir / "x.sch", {2018, 1, day}, "0295", "VORN", 1);
    }
    std::string Companion(int day) const { return Day(day).substr(0, Day(day).size() - 4) + ".md5"; }

    FakeGenerationHost Run(FileSystem& fileSystem)
    {
        FakeGenerationHost host(request.firstPath);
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
    // The first file that the second day cannot make is its companion, made before either
    // file takes its name.
    EXPECT_EQ(host.messages.Texts(),
              std::vector<std::string>{"Can't create MD5 file '" + Companion(2) + "'"});
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
}
#endif

TEST_F(GenerationFaultTest, ACompanionCutOffByAFullDiskStopsTheRunAndKeepsTheOlderPair)
{
    m_dir.Write("20180102-0295-VORN-1.sch", "the plan on air");
    m_dir.Write("20180102-0295-VORN-1.md5", "0cc175b9c0f1b6a831c399e269772661");
    FaultyFileSystem disk;
    disk.writeFault = FaultyFileSystem::Fault{"20180102-0295-VORN-1.md5", 16};
    const FakeGenerationHost host = Run(disk);
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].caption, "Fill MD5");
    EXPECT_EQ(host.messages.shown[0].text, "Can't create MD5 file '" + Companion(2) + "'");
    EXPECT_EQ(ReadFile(Companion(2)), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(ReadFile(Day(2)), "the plan on air");  // no new schedule beside the old companion
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
    EXPECT_FALSE(test::Exists(Day(3)));
}

// A run replacing the schedules of an earlier one, stopped at each step that puts a day in place.
// The ad insertion system checks each schedule against its companion: whatever stops the run, a
// day is left as its old pair, its new pair, or a schedule without companion.
enum class DayState { OldPair, NewPair, OldScheduleAlone, NewScheduleAlone, Mismatched, Other };

class ReplacedSetTest : public GenerationFaultTest {
protected:
    ReplacedSetTest()
    {
        // The earlier run: other ads in the avails, so every byte of a day differs. Small days, as
        // every pair is hashed at every step.
        request.periodText = "600";
        request.spotBudgetText = "40";
        Run(FileSystem::Local());
        for (int day = 1; day <= 4; ++day)
            m_old.push_back(ReadFile(Day(day)));
        request.spotBudgetText = "60";
    }

    DayState State(int day) const
    {
        if (!test::Exists(Day(day)))
            return DayState::Other;
        const std::string schedule = ReadFile(Day(day));
        const bool old = schedule == m_old[static_cast<std::size_t>(day - 1)];
        if (!test::Exists(Companion(day)))
            return old ? DayState::OldScheduleAlone : DayState::NewScheduleAlone;
        TCMD5 md5;
        if (ReadFile(Companion(day)) != md5.HashData(schedule.data(), schedule.size()))
            return DayState::Mismatched;
        return old ? DayState::OldPair : DayState::NewPair;
    }

    // No day stands beside a companion that does not describe it.
    void ExpectNoMismatch(const std::string& when) const
    {
        for (int day = 1; day <= 4; ++day) {
            const DayState state = State(day);
            EXPECT_TRUE(state != DayState::Mismatched && state != DayState::Other) << when << ", day " << day;
        }
    }

    std::vector<std::string> m_old;
};

TEST_F(ReplacedSetTest, EveryStepOfARunLeavesOnlyMatchingPairs)
{
    FaultyFileSystem disk;
    int steps = 0;
    disk.beforeStep = [&](const std::string& target, FaultyFileSystem::Step step) {
        ++steps;
        ExpectNoMismatch(target + " step " + std::to_string(static_cast<int>(step)));
    };
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    EXPECT_EQ(steps, 4 * 5);  // each day: two seals, the old companion's removal, two renames
    for (int day = 1; day <= 4; ++day)
        EXPECT_EQ(State(day), DayState::NewPair) << day;
}

struct FailedStep {
    const char* what;
    FaultyFileSystem::Step step;
    const char* target;  // of day 2
    bool companionMessage;  // the failure is told as the companion's, not the schedule's
    DayState dayTwo;  // the state that day 2 is left in
};

void PrintTo(const FailedStep& c, std::ostream* os)
{
    *os << c.what;
}

class FailedStepTest : public ReplacedSetTest, public testing::WithParamInterface<FailedStep> {};

TEST_P(FailedStepTest, LeavesTheDayAsAWholePairOrAScheduleAlone)
{
    const FailedStep& c = GetParam();
    FaultyFileSystem disk;
    if (c.step == FaultyFileSystem::Step::Seal && std::string(c.target) == "md5")
        disk.writeFault = FaultyFileSystem::Fault{"20180102-0295-VORN-1.md5", 5};  // a full disk
    else if (std::string(c.what) == "the companion cannot be replaced")
        disk.notWritable = "20180102-0295-VORN-1.md5";  // read-only, immutable, another user's
    else
        disk.stepFault = FaultyFileSystem::StepFault{c.step, std::string("20180102-0295-VORN-1.") + c.target};
    const FakeGenerationHost host = Run(disk);

    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].text,
              c.companionMessage ? "Can't create MD5 file '" + Companion(2) + "'"
                                 : std::string(kCannotWrite));
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
    EXPECT_EQ(State(1), DayState::NewPair);
    EXPECT_EQ(State(2), c.dayTwo);
    EXPECT_EQ(State(3), DayState::OldPair);
    EXPECT_EQ(State(4), DayState::OldPair);
    for (const std::string& name : Names())
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

using Step = FaultyFileSystem::Step;
constexpr DayState kOldPair = DayState::OldPair;
constexpr DayState kOldScheduleAlone = DayState::OldScheduleAlone;
constexpr DayState kNewScheduleAlone = DayState::NewScheduleAlone;

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStepTest,
    testing::Values(
        FailedStep{"the schedule cannot be synced", Step::Seal, "sch", false, kOldPair},
        FailedStep{"the companion fills the disk", Step::Seal, "md5", true, kOldPair},
        FailedStep{"the companion cannot be replaced", Step::Seal, "-", true, kOldPair},
        FailedStep{"the old companion cannot be removed", Step::RemoveTarget, "md5", true, kOldPair},
        // The old companion is gone by then: the old schedule stays without one.
        FailedStep{"the schedule cannot be renamed", Step::Commit, "sch", false, kOldScheduleAlone},
        FailedStep{"the companion cannot be renamed", Step::Commit, "md5", true, kNewScheduleAlone}));

// The disk itself refuses day 2's schedule its name, through the machine's file code: the commit
// must say so, or the new companion would follow and stand beside the old schedule. The old
// companion is gone by then, so day 2 is left its old schedule alone, and the run ends there with
// the failure and its reason.
TEST_F(ReplacedSetTest, ARenameTheDiskRefusesEndsTheRunBeforeTheCompanionFollows)
{
    class RefusedRename final : public LocalFileSystem::CommitSteps {
    public:
        bool Replace(const std::filesystem::path& temporary, const ReplacedFile& target,
                     std::string& reason) override
        {
            if (target.path.filename() == "20180102-0295-VORN-1.sch") {
                reason = "Read-only file system";
                return false;
            }
            return CommitSteps::Replace(temporary, target, reason);
        }
    } steps;
    LocalFileSystem disk(steps);
    const FakeGenerationHost host = Run(disk);

    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    ASSERT_EQ(host.messages.details.size(), 1u);
    EXPECT_NE(host.messages.details[0].find("Read-only file system"), std::string::npos)
        << host.messages.details[0];
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
    EXPECT_EQ(State(1), DayState::NewPair);
    EXPECT_EQ(State(2), DayState::OldScheduleAlone);
    EXPECT_EQ(State(3), DayState::OldPair);
    EXPECT_EQ(State(4), DayState::OldPair);
    for (const std::string& name : Names())
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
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
    EXPECT_EQ(Names(),
              (std::vector<std::string>{".quorlin.lock", "20180101-0295-VORN-1.sch"}));  // the other's
    EXPECT_EQ(ReadFile(Day(1)), "the other run's schedule");
}

// The window's last message can stay open for hours: by then the run has let go of the folder,
// so a run started meanwhile (from cron, say) writes instead of being turned away as busy. So it
// is whether the run ends well, is stopped, or fails on the writing thread or on its own.
TEST_F(GenerationFaultTest, TheFolderIsFreeWhileTheRunsLastMessageIsOpen)
{
    class LockTryingHost : public FakeGenerationHost {
    public:
        using FakeGenerationHost::FakeGenerationHost;
        void ShowMessage(const std::string& text) override
        {
            FakeGenerationHost::ShowMessage(text);
            TryLock();
        }
        void ShowCaptionedMessage(const std::string& caption, const std::string& text,
                                  MessageIcon icon) override
        {
            FakeGenerationHost::ShowCaptionedMessage(caption, text, icon);
            TryLock();
        }
        void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                                 const std::string& details) override
        {
            FakeGenerationHost::ShowDetailedMessage(caption, text, icon, details);
            TryLock();
        }
        bool StopRequested() override { return ++asked == stopAt; }

        std::string folder;
        int stopAt = 0;  // the question that is answered yes; 0 for none
        int asked = 0;
        std::vector<FolderLockState> lockStates;

    private:
        void TryLock() { lockStates.push_back(FileSystem::Local().LockFolder(folder).state); }
    };
    struct Case {
        const char* what;
        int stopAt;
        std::function<void(FaultyFileSystem&)> fault;
        std::string message;
    };
    const std::string day2 = "20180102-0295-VORN-1.";
    const std::vector<Case> cases = {
        {"every day written", 0, {}, std::string(kAllDone)},
        {"stopped after two days", 3, {}, StoppedMessage(request.firstDate, 2, 4)},
        {"day 2 fills the disk", 0,
         [&](FaultyFileSystem& disk) {
             disk.writeFault = FaultyFileSystem::Fault{day2 + "sch", 5};
         },
         std::string(kCannotWrite)},
        {"day 2 cannot be created", 0, [&](FaultyFileSystem& disk) { disk.notWritable = day2 + "sch"; },
         std::string(kCannotCreate)},
        {"day 2's companion cannot be renamed", 0,
         [&](FaultyFileSystem& disk) {
             disk.stepFault = FaultyFileSystem::StepFault{FaultyFileSystem::Step::Commit, day2 + "md5"};
         },
         "Can't create MD5 file '" + Companion(2) + "'"},
    };
    for (const Case& c : cases) {
        FaultyFileSystem disk;
        if (c.fault)
            c.fault(disk);
        LockTryingHost host(request.firstPath);
        host.folder = m_dir / "";
        host.stopAt = c.stopAt;
        GenerateSchedules(request, settings, host, disk);
        EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(host.lockStates, std::vector<FolderLockState>{FolderLockState::Held}) << c.what;
    }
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
