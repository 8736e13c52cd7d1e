#include "schedule/ScheduleGenerator.h"

#include "common/LocalFolderLock.h"

#include "common/ControlId.h"
#include "digest/TCMD5.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/TimeFormat.h"
#include "schedule/TimeZoneTable.h"
#include "support/FakeGenerationHost.h"
#include "support/FaultyFileSystem.h"
#include "support/Gate.h"
#include "support/GoldenSchedule.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include <ctime>

namespace quorlin {
namespace {

using namespace GenerationMessages;
using test::FakeGenerationHost;
using test::ReadFile;
using test::TempDir;
using test::TimeZoneScope;

class ScheduleGeneratorTest : public testing::Test {
protected:
    ScheduleGeneratorTest()
    {
        request.zoneId = "0295";
        request.periodText = "3600";
        request.spotBudgetText = "60";
        request.firstDate = {2017, 12, 5};
        request.lastDate = {2017, 12, 5};
        request.fromTime = {6, 0, 0};
        request.toTime = {5, 59, 59};
        request.zoneIndex = 17;  // +03:00
        request.dayOffset = 6;
        request.ads = {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}};
        request.firstPath = PathOf(request.firstDate);
        settings.Period = 10;
        settings.SpotDuration = 10;
        settings.TimeOffsetIndex = -1;
        settings.DayOffset = 0;
    }

    std::string PathOf(const CalendarDate& date) const
    {
        return BuildScheduleFileName(m_dir / "x.sch", date, "0295", "VORN", 1);
    }

    FakeGenerationHost Run(FileSystem& fileSystem = FileSystem::Local())
    {
        FakeGenerationHost host(request.firstPath);
        GenerateSchedules(request, settings, host, fileSystem);
        EXPECT_EQ(host.waitDepth, 0);  // every wait cursor is taken back
        return host;
    }

    // What the folder holds: after a run, schedules and companions only.
    std::vector<std::string> Files() const { return test::ScheduleFolderNames(m_dir.Path()); }

    TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    GenerationRequest request;
    ScheduleSettings settings;
};

struct RefusalCase {
    const char* zoneId;
    const char* period;
    const char* spot;
    std::string_view message;
    int focus;
    std::int32_t storedPeriod;  // 10 when the period was never accepted
    std::int32_t storedSpot;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << '"' << c.zoneId << "\" \"" << c.period << "\" \"" << c.spot << '"';
}

class ScheduleGeneratorRefusalTest : public ScheduleGeneratorTest,
                                     public testing::WithParamInterface<RefusalCase> {};

TEST_P(ScheduleGeneratorRefusalTest, ShowsTheFirstFailureAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    request.zoneId = c.zoneId;
    request.periodText = c.period;
    request.spotBudgetText = c.spot;
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(c.message)});
    EXPECT_EQ(host.focus, std::vector<int>{c.focus});
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(settings.Period, c.storedPeriod);
    EXPECT_EQ(settings.SpotDuration, c.storedSpot);
    EXPECT_EQ(settings.TimeOffsetIndex, -1);
    EXPECT_EQ(settings.DayOffset, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScheduleGeneratorRefusalTest,
    testing::Values(RefusalCase{"02g5", "3600", "60", kBadZoneId, kZoneIdEdit, 10, 10},
                    RefusalCase{"029", "3600", "60", kBadZoneId, kZoneIdEdit, 10, 10},
                    RefusalCase{"02955", "3600", "60", kBadZoneId, kZoneIdEdit, 10, 10},
                    // The zone ID is checked first, even when the period is bad too.
                    RefusalCase{"", "5", "5", kBadZoneId, kZoneIdEdit, 10, 10},
                    RefusalCase{"0295", "9", "60", kBadPeriod, kPeriodEdit, 10, 10},
                    RefusalCase{"0295", "abc", "60", kBadPeriod, kPeriodEdit, 10, 10},
                    RefusalCase{"0295", "-3600", "60", kBadPeriod, kPeriodEdit, 10, 10},
                    // A window of three periods must fit in a day: its length is
                    // written as a time of day.
                    RefusalCase{"0295", "28800", "60", kPeriodTooLong, kPeriodEdit, 10, 10},
                    RefusalCase{"0295", "2147483647", "60", kPeriodTooLong, kPeriodEdit, 10, 10},
                    RefusalCase{"0295", "99999999999", "60", kPeriodTooLong, kPeriodEdit, 10, 10},
                    // A refused budget leaves the newly accepted period stored.
                    RefusalCase{"0295", "12ab", "9", kBadSpotBudget, kSpotEdit, 12, 10},
                    RefusalCase{"0295", "3600", "x60", kBadSpotBudget, kSpotEdit, 3600, 10},
                    // Spots that would run into the next avail: 1000 s every 60 s, and one second
                    // over the period.
                    RefusalCase{"0295", "60", "1000", kSpotBudgetOverPeriod, kSpotEdit, 60, 10},
                    RefusalCase{"0295", "3600", "3601", kSpotBudgetOverPeriod, kSpotEdit, 3600, 10}));

TEST_F(ScheduleGeneratorTest, AcceptsMixedCaseZoneIdsAndTheLowestValues)
{
    request.zoneId = "0a9F";
    request.periodText = "10";
    request.spotBudgetText = " 10 seconds";
    request.firstPath = m_dir / "20171205-0a9F-VORN-1.sch";
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    EXPECT_NE(ReadFile(request.firstPath).find("zoneName=\"0a9F\""), std::string::npos);
    EXPECT_EQ(settings.Period, 10);
    EXPECT_EQ(settings.SpotDuration, 10);
}

TEST_F(ScheduleGeneratorTest, TheLongestPeriodWritesAWindowOfJustUnderADay)
{
    request.periodText = "28799";
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    const std::string document = ReadFile(request.firstPath);
    EXPECT_NE(document.find(R"(windowDuration="23595700")"), std::string::npos);  // 86,397 s
    // 06:00:00, 13:59:59, 21:59:58 and, before the day ends at 05:59:59, 05:59:57.
    EXPECT_NE(document.find(R"(availStart="2017-12-06T05:59:57+03:00")"), std::string::npos);
}

// A date-time has four digits of year: a last day that would end in the year 10000 is refused
// before anything is written; one that ends on 9999-12-31 is written.
TEST_F(ScheduleGeneratorTest, ALastDayEndingAfterTheYear9999IsRefused)
{
    request.firstDate = request.lastDate = {9999, 12, 31};
    request.firstPath = PathOf(request.firstDate);
    FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kDayEndsTooLate)});
    EXPECT_EQ(host.focus, std::vector<int>{kLastDate});
    EXPECT_TRUE(Files().empty());

    request.fromTime = {0, 0, 0};
    request.toTime = {23, 59, 59};
    host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    EXPECT_NE(ReadFile(request.firstPath).find(R"(endDateTime="9999-12-31T23:59:59+03:00")"),
              std::string::npos);
}

// The last day of a longer run begins at the later From time: 06:00 to 03:00 ends it in the year
// 10000, though the first From time, 02:00 to 03:00, would have kept it within 9999-12-31.
TEST_F(ScheduleGeneratorTest, ALastDayIsJudgedByTheLaterFromTime)
{
    request.firstDate = {9999, 12, 30};
    request.lastDate = {9999, 12, 31};
    request.fromTime = {2, 0, 0};
    request.toTime = {3, 0, 0};
    request.firstPath = PathOf(request.firstDate);
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kDayEndsTooLate)});
    EXPECT_EQ(host.focus, std::vector<int>{kLastDate});
    EXPECT_TRUE(Files().empty());
}

// The system takes a path only up to a NUL: the run refuses one before it touches any file.
TEST_F(ScheduleGeneratorTest, APathWithANulIsRefusedBeforeAnyFileIsTouched)
{
    request.firstPath = m_dir / std::string("a\0b/20171205-0295-VORN-1.sch", 28);
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotCreate)});
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    EXPECT_TRUE(Files().empty());
}

TEST_F(ScheduleGeneratorTest, RefusesATimeZoneRowOutsideTheTable)
{
    request.zoneIndex = 40;
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kNoTimeZone)});
    EXPECT_EQ(host.focus, std::vector<int>{kTimeZoneList});
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(settings.TimeOffsetIndex, -1);
    EXPECT_EQ(settings.Period, 3600);  // the values checked before it stay accepted
}

TEST_F(ScheduleGeneratorTest, WritesOneDocumentAndCompanionPerDayAndStoresTheSettings)
{
    request.lastDate = {2017, 12, 7};
    const FakeGenerationHost host = Run();

    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch",
                                        "20171206-0295-VORN-1.md5", "20171206-0295-VORN-1.sch",
                                        "20171207-0295-VORN-1.md5", "20171207-0295-VORN-1.sch"}));
    EXPECT_EQ(ReadFile(request.firstPath), ReadFile(test::kGoldenSchedulePath));
    TCMD5 md5;
    ASSERT_TRUE(md5.HashFile(PathOf({2017, 12, 6}), FileSystem::Local()));
    EXPECT_EQ(ReadFile(m_dir / "20171206-0295-VORN-1.md5"), md5.GetDigest());
    EXPECT_NE(ReadFile(PathOf({2017, 12, 7}))
                  .find(R"(begDateTime="2017-12-07T06:00:00+03:00" endDateTime="2017-12-08T05:59:59+03:00")"),
              std::string::npos);

    // The date field and the schedule path end on the first day again.
    EXPECT_EQ(host.shownDate, (CalendarDate{2017, 12, 5}));
    EXPECT_EQ(host.schedulePath, request.firstPath);
    EXPECT_EQ(host.written,
              (std::vector<std::string>{request.firstPath, PathOf({2017, 12, 6}), PathOf({2017, 12, 7})}));
    EXPECT_EQ(host.progress, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
    EXPECT_EQ(host.waits, 3);
    EXPECT_EQ(settings.Period, 3600);
    EXPECT_EQ(settings.SpotDuration, 60);
    EXPECT_EQ(settings.TimeOffsetIndex, 17);
    EXPECT_EQ(settings.DayOffset, 6);
}

TEST_F(ScheduleGeneratorTest, ALastDateBeforeTheFirstWritesNothingButStillEndsWell)
{
    request.lastDate = {2017, 12, 4};
    const FakeGenerationHost host = Run();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    EXPECT_EQ(host.shownDate, (CalendarDate{2017, 12, 5}));
}

TEST_F(ScheduleGeneratorTest, FromEqualToToGivesDocumentsWithoutAvails)
{
    request.toTime = request.fromTime;
    Run();
    const std::string text = ReadFile(request.firstPath);
    EXPECT_NE(text.find("<Program "), std::string::npos);
    EXPECT_EQ(text.find("<Window"), std::string::npos);
}

TEST_F(ScheduleGeneratorTest, AFileThatCannotBeCreatedOnTheThirdDayStopsThere)
{
    request.lastDate = {2017, 12, 9};
    std::filesystem::create_directory(PathOf({2017, 12, 7}));  // a folder where the file should go
    const FakeGenerationHost host = Run();

    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotCreate)});
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch",
                                        "20171206-0295-VORN-1.md5", "20171206-0295-VORN-1.sch",
                                        "20171207-0295-VORN-1.sch"}));
    EXPECT_EQ(host.shownDate, (CalendarDate{2017, 12, 7}));
    EXPECT_EQ(settings.TimeOffsetIndex, 17);
}

TEST_F(ScheduleGeneratorTest, AMissingFolderCannotTakeTheFile)
{
    request.firstPath = m_dir / "gone/20171205-0295-VORN-1.sch";
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotCreate)});
    // The program's own words stay as they are; the details say where and why, in the system's.
    EXPECT_EQ(host.messages.details,
              std::vector<std::string>{request.firstPath + ": " + std::generic_category().message(ENOENT)});
    EXPECT_TRUE(Files().empty());
}

TEST_F(ScheduleGeneratorTest, AFailedWriteKeepsTheOlderFileAndWritesNoCompanion)
{
    request.lastDate = {2017, 12, 6};
    m_dir.Write("20171206-0295-VORN-1.sch", "yesterday's plan");
    test::FaultyFileSystem disk;
    disk.writeFault = test::FaultyFileSystem::Fault{"20171206-0295-VORN-1.sch", 4096};
    const FakeGenerationHost host = Run(disk);

    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    // The first day is complete; the second is the older file, untouched, with no companion and
    // no temporary file beside it.
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch",
                                        "20171206-0295-VORN-1.sch"}));
    EXPECT_EQ(ReadFile(PathOf({2017, 12, 6})), "yesterday's plan");
    EXPECT_EQ(host.written, std::vector<std::string>{request.firstPath});
}

TEST_F(ScheduleGeneratorTest, AFailedRenameIsAFailedWrite)
{
    test::FaultyFileSystem disk;
    disk.commitFault = "20171205-0295-VORN-1.sch";
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotWrite)});
    EXPECT_TRUE(Files().empty());
}

TEST_F(ScheduleGeneratorTest, ACompanionThatCannotBeWrittenStopsTheRun)
{
    request.lastDate = {2017, 12, 6};
    std::filesystem::create_directory(m_dir / "20171205-0295-VORN-1.md5");
    const FakeGenerationHost host = Run();
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].caption, "Fill MD5");
    EXPECT_EQ(host.messages.shown[0].text,
              "Can't create MD5 file '" + (m_dir / "20171205-0295-VORN-1.md5") + "'");
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    // The schedule is not put beside a companion that cannot describe it.
    EXPECT_EQ(Files(), (std::vector<std::string>{"20171205-0295-VORN-1.md5"}));
    EXPECT_TRUE(host.written.empty());
}

struct NotWritableCase {
    const char* target;  // the file this user may not open for writing
    bool companion;
    std::vector<std::string> files;  // what the folder then holds
};

class ScheduleGeneratorNotWritableTest : public ScheduleGeneratorTest,
                                         public testing::WithParamInterface<NotWritableCase> {};

TEST_P(ScheduleGeneratorNotWritableTest, StopsTheRunAndLeavesTheFileAsItIs)
{
    const NotWritableCase& c = GetParam();
    request.lastDate = {2017, 12, 7};
    m_dir.Write(c.target, "kept");
    test::FaultyFileSystem disk;
    disk.notWritable = c.target;
    const FakeGenerationHost host = Run(disk);
    const std::string message =
        c.companion ? "Can't create MD5 file '" + (m_dir / c.target) + "'" : std::string(kCannotCreate);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{message});
    EXPECT_EQ(host.focus, std::vector<int>{kScheduleEdit});
    EXPECT_EQ(ReadFile(m_dir / c.target), "kept");
    EXPECT_EQ(Files(), c.files);  // no companion for the refused schedule, no temporary file
    EXPECT_EQ(host.shownDate, (CalendarDate{2017, 12, 6}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScheduleGeneratorNotWritableTest,
    testing::Values(NotWritableCase{"20171206-0295-VORN-1.sch",
                                    false,
                                    {"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch",
                                     "20171206-0295-VORN-1.sch"}},
                    NotWritableCase{"20171206-0295-VORN-1.md5",
                                    true,
                                    {"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch",
                                     "20171206-0295-VORN-1.md5"}}));

TEST_F(ScheduleGeneratorTest, AFolderThatDisappearsDuringTheRunStopsItWithoutSuccess)
{
    request.lastDate = {2017, 12, 9};
    test::FaultyFileSystem disk;
    // The folder goes once the second day is on disk with its companion, before the third day's
    // file is made (the days before go to disk on another thread, so that moment is waited for).
    test::Gate secondDayDone;
    disk.afterCommit = [&](const std::string& target, bool) {
        if (target == m_dir / "20171206-0295-VORN-1.md5")
            secondDayDone.Open();
    };
    disk.beforeCreate = [&](const std::string& target) {
        if (target == PathOf({2017, 12, 7})) {
            EXPECT_TRUE(secondDayDone.Wait());
            disk.RemoveFolder(m_dir.Path().string());
        }
    };
    const FakeGenerationHost host = Run(disk);
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kCannotCreate)});
    EXPECT_EQ(host.written.size(), 2u);
}

// Days across the changes to and from summer time, in a zone that has them.
class ScheduleGeneratorSummerTimeRunTest : public ScheduleGeneratorTest {
protected:
    TimeZoneScope m_berlin{"Europe/Berlin"};

    std::string Frame(const CalendarDate& date)
    {
        const std::string text = ReadFile(PathOf(date));
        const std::size_t at = text.find("begDateTime=");
        return text.substr(at, text.find(" schemaVersion") - at);
    }
    std::size_t AvailCount(const CalendarDate& date)
    {
        const std::string text = ReadFile(PathOf(date));
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find("<Avail ", at)) != std::string::npos; ++at)
            ++count;
        return count;
    }
};

TEST_F(ScheduleGeneratorSummerTimeRunTest, EveryDayRunsFromTheOffsetHourToOneSecondBeforeTheNext)
{
    request.zoneIndex = 15;  // +01:00
    request.firstDate = {2018, 3, 24};
    request.lastDate = {2018, 3, 27};
    request.firstPath = PathOf(request.firstDate);
    Run();
    EXPECT_EQ(Frame({2018, 3, 24}),
              R"(begDateTime="2018-03-24T06:00:00+01:00" endDateTime="2018-03-25T05:59:59+01:00")");
    EXPECT_EQ(Frame({2018, 3, 25}),
              R"(begDateTime="2018-03-25T06:00:00+01:00" endDateTime="2018-03-26T05:59:59+01:00")");
    EXPECT_EQ(Frame({2018, 3, 26}),
              R"(begDateTime="2018-03-26T06:00:00+01:00" endDateTime="2018-03-27T05:59:59+01:00")");
    // The clock skips 02:00 to 03:00 in the night to 25 March: that broadcast day is 23 hours
    // less one second, and the days after it keep to the offset hour with no overlap.
    EXPECT_EQ(AvailCount({2018, 3, 24}), 23u);
    EXPECT_EQ(AvailCount({2018, 3, 25}), 24u);
    EXPECT_EQ(AvailCount({2018, 3, 26}), 24u);
}

TEST_F(ScheduleGeneratorSummerTimeRunTest, TheDayThatGainsAnHourHoldsOneMoreAvail)
{
    request.zoneIndex = 15;
    request.firstDate = {2018, 10, 27};
    request.lastDate = {2018, 10, 29};
    request.firstPath = PathOf(request.firstDate);
    Run();
    EXPECT_EQ(Frame({2018, 10, 27}),
              R"(begDateTime="2018-10-27T06:00:00+01:00" endDateTime="2018-10-28T05:59:59+01:00")");
    EXPECT_EQ(AvailCount({2018, 10, 27}), 25u);  // 25 hours less one second
    EXPECT_EQ(Frame({2018, 10, 28}),
              R"(begDateTime="2018-10-28T06:00:00+01:00" endDateTime="2018-10-29T05:59:59+01:00")");
    EXPECT_EQ(AvailCount({2018, 10, 28}), 24u);
}

TEST_F(ScheduleGeneratorSummerTimeRunTest, DayOffsetZeroAcrossTheChangeBackStillMovesOn)
{
    // The literal day advance (86,400 seconds on, then back to the offset hour) lands on 23:00 of
    // 28 October, so it writes that day's file a second time, from 01:00, and every day after it
    // ends an hour off; each day is framed from its own date instead.
    request.zoneIndex = 15;
    request.dayOffset = 0;
    request.fromTime = {0, 0, 0};
    request.toTime = {23, 59, 59};
    request.firstDate = {2018, 10, 27};
    request.lastDate = {2018, 10, 30};
    request.firstPath = PathOf(request.firstDate);
    const FakeGenerationHost host = Run();
    EXPECT_EQ(host.written,
              (std::vector<std::string>{PathOf({2018, 10, 27}), PathOf({2018, 10, 28}),
                                        PathOf({2018, 10, 29}), PathOf({2018, 10, 30})}));
    EXPECT_EQ(Frame({2018, 10, 28}),
              R"(begDateTime="2018-10-28T00:00:00+01:00" endDateTime="2018-10-28T23:59:59+01:00")");
    EXPECT_EQ(AvailCount({2018, 10, 28}), 25u);
    EXPECT_EQ(Frame({2018, 10, 29}),
              R"(begDateTime="2018-10-29T00:00:00+01:00" endDateTime="2018-10-29T23:59:59+01:00")");
    EXPECT_EQ(AvailCount({2018, 10, 29}), 24u);
}

TEST_F(ScheduleGeneratorSummerTimeRunTest, AnOffsetHourTheClockSkipsStartsTheDayAsTheClockJumps)
{
    // The run of the report: 02:59:59 on 25 March does not exist in Berlin.
    request.zoneIndex = 15;
    request.dayOffset = 3;
    request.fromTime = {3, 0, 0};
    request.toTime = {2, 59, 59};
    request.firstDate = {2018, 3, 24};
    request.lastDate = {2018, 3, 26};
    request.firstPath = PathOf(request.firstDate);
    Run();
    EXPECT_EQ(Frame({2018, 3, 24}),
              R"(begDateTime="2018-03-24T03:00:00+01:00" endDateTime="2018-03-25T01:59:59+01:00")");
    EXPECT_EQ(AvailCount({2018, 3, 24}), 23u);
    EXPECT_EQ(Frame({2018, 3, 25}),
              R"(begDateTime="2018-03-25T03:00:00+01:00" endDateTime="2018-03-26T02:59:59+01:00")");
    EXPECT_EQ(AvailCount({2018, 3, 25}), 24u);
}

// The row of the clock's own offset across both changes of the clock in two zones. The expected
// texts are the platform's own: `TZ=<zone> date -d @<instant> +%FT%T%:z` for the hours around
// each change (the avails of an hourly run) and for the two ends of the broadcast day that holds it.
struct ClockOffsetCase {
    const char* zone;
    CalendarDate day;  // the broadcast day, from 06:00, that holds the change
    std::vector<std::string> around;  // availStart of six avails in a row, three either side
    std::string begin;
    std::string end;
};

void PrintTo(const ClockOffsetCase& c, std::ostream* os)
{
    *os << c.zone << " " << DateText(c.day);
}

class ClockOffsetRowTest : public ScheduleGeneratorTest,
                           public testing::WithParamInterface<ClockOffsetCase> {};

TEST_P(ClockOffsetRowTest, EachDateTimeCarriesTheOffsetInForceThen)
{
    const ClockOffsetCase& c = GetParam();
    const TimeZoneScope zone(c.zone);
    request.zoneIndex = kClockOffsetRow;
    request.firstDate = c.day;
    request.lastDate = c.day;
    request.firstPath = PathOf(c.day);
    const FakeGenerationHost host = Run();
    ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
    const std::string text = ReadFile(PathOf(c.day));
    EXPECT_NE(text.find("begDateTime=\"" + c.begin + "\" endDateTime=\"" + c.end + "\""), std::string::npos)
        << text.substr(0, 300);
    EXPECT_NE(text.find("programStart=\"" + c.begin + "\""), std::string::npos);
    // Each avail's window starts where the avail before it started, with that instant's offset.
    const auto values = [&](std::string_view attribute) {
        std::vector<std::string> found;
        const std::string key = std::string(attribute) + "=\"";
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const std::size_t from = at + key.size();
            found.push_back(text.substr(from, text.find('"', from) - from));
        }
        return found;
    };
    const std::vector<std::string> windows = values("windowStart");
    const std::vector<std::string> starts = values("availStart");
    ASSERT_EQ(windows.size(), starts.size());
    const auto first = std::find(starts.begin(), starts.end(), c.around.front());
    ASSERT_NE(first, starts.end()) << c.around.front();
    const auto at = static_cast<std::size_t>(first - starts.begin());
    ASSERT_LE(at + c.around.size(), starts.size());
    for (std::size_t i = 0; i < c.around.size(); ++i) {
        EXPECT_EQ(starts[at + i], c.around[i]);
        if (i > 0) {
            EXPECT_EQ(windows[at + i], c.around[i - 1]);
        }
    }
    // The suffix is the clock's: nothing is said of days at another offset.
    ASSERT_TRUE(host.receipt);
    EXPECT_TRUE(host.receipt->NoticesOf(NoticeKind::ClockOffset).empty());
    EXPECT_EQ(host.receipt->suffix, "local (the clock's own offset at each date-time)");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ClockOffsetRowTest,
    testing::Values(ClockOffsetCase{"Europe/Berlin",
                                    {2027, 3, 27},
                                    {"2027-03-27T23:00:00+01:00", "2027-03-28T00:00:00+01:00",
                                     "2027-03-28T01:00:00+01:00", "2027-03-28T03:00:00+02:00",
                                     "2027-03-28T04:00:00+02:00", "2027-03-28T05:00:00+02:00"},
                                    "2027-03-27T06:00:00+01:00",
                                    "2027-03-28T05:59:59+02:00"},
                    // The hour the clock repeats is written twice, each time with its own offset.
                    ClockOffsetCase{"Europe/Berlin",
                                    {2027, 10, 30},
                                    {"2027-10-31T00:00:00+02:00", "2027-10-31T01:00:00+02:00",
                                     "2027-10-31T02:00:00+02:00", "2027-10-31T02:00:00+01:00",
                                     "2027-10-31T03:00:00+01:00", "2027-10-31T04:00:00+01:00"},
                                    "2027-10-30T06:00:00+02:00",
                                    "2027-10-31T05:59:59+01:00"},
                    ClockOffsetCase{"Australia/Sydney",
                                    {2027, 4, 3},
                                    {"2027-04-04T00:00:00+11:00", "2027-04-04T01:00:00+11:00",
                                     "2027-04-04T02:00:00+11:00", "2027-04-04T02:00:00+10:00",
                                     "2027-04-04T03:00:00+10:00", "2027-04-04T04:00:00+10:00"},
                                    "2027-04-03T06:00:00+11:00",
                                    "2027-04-04T05:59:59+10:00"},
                    ClockOffsetCase{"Australia/Sydney",
                                    {2027, 10, 2},
                                    {"2027-10-02T23:00:00+10:00", "2027-10-03T00:00:00+10:00",
                                     "2027-10-03T01:00:00+10:00", "2027-10-03T03:00:00+11:00",
                                     "2027-10-03T04:00:00+11:00", "2027-10-03T05:00:00+11:00"},
                                    "2027-10-02T06:00:00+10:00",
                                    "2027-10-03T05:59:59+11:00"}),
    [](const testing::TestParamInfo<ClockOffsetCase>& info) {
        std::string name = std::string(info.param.zone) + "_" + DateText(info.param.day);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The days whose clock is at another offset than the suffix, named once in the run's notices. The
// changes and offsets are the platform's (`TZ=<zone> date`): Berlin leaves +01:00 at 02:00 on 28
// March 2027 and comes back at 03:00 on 31 October; Sydney leaves +11:00 at 03:00 on 4 April and
// takes it again at 02:00 on 3 October. Each change falls in the broadcast day of the date before.
struct OffsetNoticeCase {
    const char* name;
    const char* zone;
    int row;
    CalendarDate first;
    CalendarDate last;
    std::string notice;  // empty: none
};

void PrintTo(const OffsetNoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClockOffsetNoticeTest : public ScheduleGeneratorTest,
                              public testing::WithParamInterface<OffsetNoticeCase> {
protected:
    struct Days final : ScheduleObserver {
        void Day(const ScheduleDocumentParams&, const DayPlan&) override {}
    };
};

constexpr const char* kOffsetIntro =
    ", the time-zone suffix of every date-time, on these days (the time-zone row "
    "local writes the clock's own offset):";

TEST_P(ClockOffsetNoticeTest, NamesTheDaysAndTheirOffsets)
{
    const OffsetNoticeCase& c = GetParam();
    const TimeZoneScope zone(c.zone);
    request.zoneIndex = c.row;
    request.firstDate = c.first;
    request.lastDate = c.last;
    Days days;
    RunReceipt receipt;
    FakeGenerationHost host(request.firstPath);
    ASSERT_TRUE(PlanSchedules(request, settings, host, days, &receipt));
    const std::vector<Notice> notices = receipt.NoticesOf(NoticeKind::ClockOffset);
    EXPECT_EQ(notices.empty() ? std::string() : notices.front().text, c.notice);
    EXPECT_LE(notices.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Runs, ClockOffsetNoticeTest,
                         testing::Values(
                             OffsetNoticeCase{
                                 "Berlin in winter", "Europe/Berlin", 15, {2027, 1, 10}, {2027, 1, 12}, ""},
                             OffsetNoticeCase{"Berlin into summer",
                                              "Europe/Berlin",
                                              15,
                                              {2027, 3, 26},
                                              {2027, 3, 30},
                                              std::string("The clock's offset is not +01:00") + kOffsetIntro +
                                                  "\n2027-03-27: +01:00 until 02:00, then +02:00"
                                                  "\n2027-03-28 to 2027-03-30: +02:00"},
                             OffsetNoticeCase{"Berlin out of summer",
                                              "Europe/Berlin",
                                              15,
                                              {2027, 10, 29},
                                              {2027, 10, 31},
                                              std::string("The clock's offset is not +01:00") + kOffsetIntro +
                                                  "\n2027-10-29: +02:00"
                                                  "\n2027-10-30: +02:00 until 03:00, then +01:00"},
                             // The summer row is wrong in winter.
                             OffsetNoticeCase{"Berlin at +02:00 in winter",
                                              "Europe/Berlin",
                                              16,
                                              {2027, 10, 30},
                                              {2027, 11, 1},
                                              std::string("The clock's offset is not +02:00") + kOffsetIntro +
                                                  "\n2027-10-30: +02:00 until 03:00, then +01:00"
                                                  "\n2027-10-31 to 2027-11-01: +01:00"},
                             OffsetNoticeCase{"Sydney, a year",
                                              "Australia/Sydney",
                                              32,
                                              {2027, 1, 1},
                                              {2027, 12, 31},
                                              std::string("The clock's offset is not +10:00") + kOffsetIntro +
                                                  "\n2027-01-01 to 2027-04-02: +11:00"
                                                  "\n2027-04-03: +11:00 until 03:00, then +10:00"
                                                  "\n2027-10-02: +10:00 until 02:00, then +11:00"
                                                  "\n2027-10-03 to 2027-12-31: +11:00"},
                             // The clock's own offset is never another.
                             OffsetNoticeCase{"Sydney, a year, the clock's offset",
                                              "Australia/Sydney",
                                              kClockOffsetRow,
                                              {2027, 1, 1},
                                              {2027, 12, 31},
                                              ""}),
                         [](const testing::TestParamInfo<OffsetNoticeCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Generate's receipt names the same days as the plan's.
TEST_F(ScheduleGeneratorTest, ARunAtAnotherOffsetThanTheClocksNamesTheDaysInItsReceipt)
{
    const TimeZoneScope zone("Europe/Berlin");
    request.zoneIndex = 15;
    request.firstDate = {2027, 3, 27};
    request.lastDate = {2027, 3, 29};
    request.firstPath = PathOf(request.firstDate);
    const FakeGenerationHost host = Run();
    ASSERT_TRUE(host.receipt);
    const Notice expected{NoticeKind::ClockOffset,
                          std::string("The clock's offset is not +01:00") + kOffsetIntro +
                              "\n2027-03-27: +01:00 until 02:00, then +02:00"
                              "\n2027-03-28 to 2027-03-29: +02:00"};
    EXPECT_EQ(host.receipt->notices, std::vector<Notice>{expected});
    // The default keeps the suffix after every date-time as it stands: 06:00 of summer time is
    // written +01:00.
    EXPECT_NE(ReadFile(PathOf({2027, 3, 29})).find("availStart=\"2027-03-29T06:00:00+01:00\""),
              std::string::npos);
}

// Every day of a run in zones with summer time, across both changes of a year, for every day
// offset: the expected starts come from a brute-force scan of the C library's local time, minute by
// minute (every offset and change of these zones falls on a whole minute), not from the code that
// frames the days.
class ScheduleGeneratorDayFramingTest : public ScheduleGeneratorTest,
                                        public testing::WithParamInterface<const char*> {
protected:
    static constexpr int kYear = 2018;
    static constexpr std::int32_t kPeriod = 1800;  // half-hour avails, to see Lord Howe's change

    static std::tm LocalFields(std::time_t t)
    {
        std::tm fields{};
#ifdef _WIN32
        localtime_s(&fields, &t);
#else
        localtime_r(&t, &fields);
#endif
        return fields;
    }

    static std::int64_t FieldsAsUtc(std::tm fields)
    {
#ifdef _WIN32
        return static_cast<std::int64_t>(_mkgmtime(&fields));
#else
        return static_cast<std::int64_t>(timegm(&fields));
#endif
    }

    static std::int64_t LocalSecondsAt(std::time_t t)
    {
        return FieldsAsUtc(LocalFields(t));
    }

    static std::int64_t UtcMidnight(const CalendarDate& date)
    {
        std::tm fields{};
        fields.tm_year = date.year - 1900;
        fields.tm_mon = date.month - 1;
        fields.tm_mday = date.day;
        return FieldsAsUtc(fields);
    }

    // The first instant at which the local clock reads the date at hour:00:00 or later.
    static Instant ScannedStart(const CalendarDate& date, int hour)
    {
        const std::int64_t wanted = UtcMidnight(date) + std::int64_t{hour} * 3600;
        for (std::int64_t t = wanted - std::int64_t{16} * 3600;; t += 60)
            if (LocalSecondsAt(static_cast<std::time_t>(t)) >= wanted)
                return t;
    }

    // The local dates on which the clock changes in the year, found by scanning it hour by hour.
    static std::vector<CalendarDate> ChangeDates()
    {
        std::vector<CalendarDate> dates;
        const std::int64_t from = UtcMidnight({kYear, 1, 1});
        const std::int64_t until = UtcMidnight({kYear + 1, 1, 1});
        for (std::int64_t t = from; t < until; t += 3600) {
            const std::time_t now = static_cast<std::time_t>(t);
            const std::time_t next = static_cast<std::time_t>(t + 3600);
            if (LocalSecondsAt(next) - next != LocalSecondsAt(now) - now) {
                const std::tm fields = LocalFields(next);
                dates.push_back({fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday});
            }
        }
        return dates;
    }

    static std::string Formatted(Instant t)
    {
        const std::tm fields = LocalFields(static_cast<std::time_t>(t));
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
        return text;
    }

    std::size_t AvailCount(const std::string& text)
    {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find("<Avail ", at)) != std::string::npos; ++at)
            ++count;
        return count;
    }
};

TEST_P(ScheduleGeneratorDayFramingTest, EveryDayEndsOneSecondBeforeTheNextStartsAndHoldsAvailsForItsLength)
{
#ifdef _WIN32
    // The reference scan reads the C runtime's local time, which on Windows follows TZ and not the
    // system zone that the program follows. There the Windows leg compares whole runs across both
    // changes, byte for byte, with the Linux build instead (scripts/windows/compare-generate.sh).
    GTEST_SKIP() << "no independent local-time reference in the Windows C runtime";
#endif
    const TimeZoneScope zone(GetParam());
    const std::vector<CalendarDate> changes = ChangeDates();
    ASSERT_EQ(changes.size(), 2u) << "both changes of " << kYear;
    request.zoneIndex = 14;  // Z: the suffix never shifts a time
    request.periodText = std::to_string(kPeriod);

    for (const CalendarDate& change : changes) {
        for (int offset = kFirstDayOffset; offset <= kLastDayOffset; ++offset) {
            SCOPED_TRACE(testing::Message() << GetParam() << " change " << change.year << "-" << change.month
                                            << "-" << change.day << " offset " << offset);
            const CalendarDate first = AddDays(change, -1);
            std::vector<Instant> starts;
            for (int day = 0; day <= 3; ++day)
                starts.push_back(ScannedStart(AddDays(first, day), offset));

            // The frames themselves, instant by instant.
            const DayOffsetTimes times = TimesForDayOffset(offset);
            for (int day = 0; day < 3; ++day) {
                const DayFrame frame = MakeDayFrame(AddDays(first, day), times.from, times.to);
                EXPECT_EQ(frame.start, starts[day]) << "day " << day;
                EXPECT_EQ(frame.end + 1, starts[day + 1]) << "day " << day;
            }

            // And the documents of a run over the three days around the change.
            const TempDir dir;
            request.dayOffset = offset;
            request.fromTime = times.from;
            request.toTime = times.to;
            request.firstDate = first;
            request.lastDate = AddDays(first, 2);
            request.firstPath = BuildScheduleFileName(dir / "x.sch", first, "0295", "VORN", 1);
            const FakeGenerationHost host = Run();
            ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{std::string(kAllDone)});
            ASSERT_EQ(host.written.size(), 3u);
            for (int day = 0; day < 3; ++day) {
                const std::string path =
                    BuildScheduleFileName(dir / "x.sch", AddDays(first, day), "0295", "VORN", 1);
                EXPECT_EQ(host.written[day], path);
                const std::string text = ReadFile(path);
                const Instant end = starts[day + 1] - 1;
                EXPECT_NE(text.find("begDateTime=\"" + Formatted(starts[day]) + "Z\" endDateTime=\"" +
                                    Formatted(end) + "Z\""),
                          std::string::npos)
                    << "day " << day << ": " << text.substr(0, 300);
                const auto length = static_cast<std::size_t>(end - starts[day]);
                EXPECT_EQ(AvailCount(text), (length + kPeriod - 1) / kPeriod) << "day " << day;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ScheduleGeneratorDayFramingTest,
                         testing::Values("Europe/Berlin", "Europe/London", "America/New_York",
                                         "Australia/Sydney", "Australia/Lord_Howe", "America/St_Johns",
                                         "America/Santiago", "Asia/Tehran"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace quorlin
