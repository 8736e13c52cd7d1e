// The generation run writes each day's file to disk on a second thread while it formats the next.
// These tests fix the interleaving of the two threads with gates in the file system, so each
// outcome is the one every interleaving must give.
#include "schedule/ScheduleGenerator.h"

#include "common/ControlId.h"
#include "common/LocalFolderLock.h"
#include "schedule/ScheduleFileName.h"
#include "support/EventLog.h"
#include "support/FakeGenerationHost.h"
#include "support/FaultyFileSystem.h"
#include "support/Gate.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorlin {
namespace {

using namespace GenerationMessages;
using test::FakeGenerationHost;
using test::FaultyFileSystem;
using test::Gate;

// What the file system saw, from both threads, in the order it happened.
class FileLog {
public:
    void Add(const std::string& event, const std::string& path)
    {
        m_log.Add(event + " " + std::filesystem::path(path).filename().string());
    }
    std::vector<std::string> Events() { return m_log.Events(); }

private:
    test::EventLog m_log;
};

class ScheduleWriteBehindTest : public testing::Test {
protected:
    ScheduleWriteBehindTest()
    {
        request.zoneId = "0295";
        request.periodText = "3600";
        request.spotBudgetText = "60";
        request.firstDate = {2018, 1, 1};
        request.lastDate = {2018, 1, 5};
        request.fromTime = {6, 0, 0};
        request.toTime = {5, 59, 59};
        request.zoneIndex = 15;
        request.dayOffset = 6;
        request.ads = {{"a.ts", 20}, {"b.ts", 20}, {"c.ts", 20}};
        request.firstPath = Day(1);
        disk.beforeCreate = [this](const std::string& target) {
            log.Add("create", target);
            if (beforeCreate)
                beforeCreate(target);
        };
        disk.beforeCommit = [this](const std::string& target) {
            if (beforeCommit)
                beforeCommit(target);
        };
        disk.afterCommit = [this](const std::string& target, bool committed) {
            log.Add(committed ? "renamed" : "refused", target);
        };
    }

    static std::string Name(int day) { return "2018010" + std::to_string(day) + "-0295-VORN-1.sch"; }
    static std::string CompanionName(int day) { return "2018010" + std::to_string(day) + "-0295-VORN-1.md5"; }
    std::string Day(int day) const { return m_dir / Name(day); }

    FakeGenerationHost Run()
    {
        FakeGenerationHost host(request.firstPath);
        GenerateSchedules(request, settings, host, disk);
        EXPECT_EQ(host.waitDepth, 0);
        return host;
    }

    // The folder's files; the run's lock file stays there and is none of them.
    std::vector<std::string> Names() const { return test::ScheduleFolderNames(m_dir.Path()); }

    test::TimeZoneScope m_zone{"Europe/Berlin"};
    test::TempDir m_dir;
    GenerationRequest request;
    ScheduleSettings settings;
    FaultyFileSystem disk;
    FileLog log;
    std::function<void(const std::string&)> beforeCreate;  // main thread: schedules
    std::function<void(const std::string&)> beforeCommit;  // writer thread
};

TEST_F(ScheduleWriteBehindTest, DaysReachTheirNamesInDateOrderEachCompanionAfterItsSchedule)
{
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});

    std::vector<std::string> renamed;
    std::vector<std::string> expected;
    const std::vector<std::string> events = log.Events();
    for (const std::string& event : events) {
        if (event.starts_with("renamed "))
            renamed.push_back(event.substr(8));
    }
    // A companion takes its name only once its schedule stands under its own.
    for (int day = 1; day <= 5; ++day) {
        expected.push_back(Name(day));
        expected.push_back(CompanionName(day));
    }
    EXPECT_EQ(renamed, expected);
    EXPECT_EQ(host.written, (std::vector<std::string>{Day(1), Day(2), Day(3), Day(4), Day(5)}));
}

// However far the disk falls behind, the run makes a schedule file at most a few days ahead of
// the last one renamed: the files waiting for the disk, and memory, stay bounded.
TEST_F(ScheduleWriteBehindTest, FormattingRunsOnlyAFewDaysAheadOfTheDisk)
{
    request.lastDate = {2018, 1, 9};
    Gate farAhead;
    beforeCreate = [&](const std::string& target) {
        if (target == Day(6))
            farAhead.Open();
    };
    // The first day's sync is held until the run is far ahead: it never gets that far, so the
    // hold ends after a second (how long does not change what is checked).
    beforeCommit = [&](const std::string& target) {
        if (target == Day(1))
            farAhead.Wait(std::chrono::seconds(1));
    };
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});

    int renamedDays = 0;
    for (const std::string& event : log.Events()) {
        if (event.starts_with("renamed ") && event.ends_with(".sch"))
            ++renamedDays;
        for (int day = 1; day <= 9; ++day) {
            // Two days queued, one being synced, one being formatted.
            if (event == "create " + Name(day)) {
                EXPECT_GE(renamedDays, day - 4) << day;
            }
        }
    }
}

struct FirstFailureCase {
    const char* name;
    bool scheduleFails;  // else its companion does
};

void PrintTo(const FirstFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleWriteBehindFirstFailureTest : public ScheduleWriteBehindTest,
                                            public testing::WithParamInterface<FirstFailureCase> {};

// The second day fails on the disk after the third is queued and the fourth is being formatted:
// nothing after it is renamed, no temporary file is left, and the message is the one a run of
// one day after another gives, with the second day shown.
TEST_P(ScheduleWriteBehindFirstFailureTest, StopsEveryLaterDayAndLeavesNoTemporaryFile)
{
    if (GetParam().scheduleFails)
        disk.commitFault = Name(2);
    else
        disk.writeFault = FaultyFileSystem::Fault{CompanionName(2), 16};
    Gate fourthBegun;
    beforeCreate = [&](const std::string& target) {
        if (target == Day(4))
            fourthBegun.Open();
    };
    beforeCommit = [&](const std::string& target) {
        if (target == Day(2)) {
            EXPECT_TRUE(fourthBegun.Wait());
        }
    };
    const FakeGenerationHost host = Run();

    std::vector<std::string> names = {CompanionName(1), Name(1)};
    if (GetParam().scheduleFails) {
        EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    } else {
        ASSERT_EQ(host.messages.shown.size(), 1u);
        EXPECT_EQ(host.messages.shown[0].caption, "Fill MD5");
        EXPECT_EQ(host.messages.shown[0].text, "Can't create MD5 file '" + (m_dir / CompanionName(2)) + "'");
    }
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    EXPECT_EQ(host.shownDate, (CalendarDate{2018, 1, 2}));
    EXPECT_EQ(host.schedulePath, Day(2));
    for (const std::string& event : log.Events())
        EXPECT_FALSE(event.starts_with("renamed 2018010") && event.substr(15, 1) > "2") << event;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScheduleWriteBehindFirstFailureTest,
                         testing::Values(FirstFailureCase{"ScheduleSync", true},
                                         FirstFailureCase{"Companion", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder goes while the second day still waits for the disk, just before the third day's
// file is made: that third day cannot be made, but the second day failed first, and its failure
// is the one reported.
TEST_F(ScheduleWriteBehindTest, AnEarlierDaysFailureIsTheOneReported)
{
    Gate secondAtTheDisk;  // the first day is done by then
    Gate folderGone;
    beforeCreate = [&](const std::string& target) {
        if (target == Day(3)) {
            EXPECT_TRUE(secondAtTheDisk.Wait());
            disk.RemoveFolder(m_dir.Path().string());
            folderGone.Open();
        }
    };
    beforeCommit = [&](const std::string& target) {
        if (target == Day(2)) {
            secondAtTheDisk.Open();
            EXPECT_TRUE(folderGone.Wait());
        }
    };
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    EXPECT_EQ(host.written, std::vector<std::string>{Day(1)});
    EXPECT_EQ(host.shownDate, (CalendarDate{2018, 1, 2}));
}

}  // namespace
}  // namespace quorlin
