#include "schedulecheck/ScheduleChecker.h"

#include "schedule/LocalClockInstants.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleSizeLimit.h"
#include "schedule/TimeZoneTable.h"
#include "support/FakeGenerationHost.h"
#include "support/GoldenSchedule.h"
#include "support/Md5sum.h"
#include "support/SlowFileSystem.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace quorlin {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TimeZoneScope;

// Joins the findings one to a line for failure messages, so a failing check shows what the checker
// said; an empty report gives an empty text.
std::string Problems(const ScheduleCheckReport& report)
{
    std::string text;
    for (const ScheduleProblem& problem : report.Problems())
        text += problem.Text() + "\n";
    return text;
}

std::string GoldenSchedule()
{
    return ReadFile(test::kGoldenSchedulePath);
}

// The text with the occurrence'th (from 1) appearance of one piece replaced.
std::string Replace(std::string text, const std::string& from, const std::string& to, int occurrence = 1)
{
    // npos stands for "not searched yet", so the first search begins at 0 and each later one
    // begins a byte past the previous hit.
    std::size_t at = std::string::npos;
    for (int i = 0; i < occurrence; ++i)
        at = text.find(from, at == std::string::npos ? 0 : at + 1);
    // EXPECT records a failure but carries on, so the test below is still needed: replace() throws
    // when given npos as its position.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The search resumes after the inserted text, not inside it, so a replacement that contains the
// searched piece is not replaced again and the loop ends.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// --- Documents this program writes pass ------------------------------------------------------

struct RunCase {
    const char* name;
    const char* zone;
    CalendarDate first;
    CalendarDate last;
    int dayOffset;
    const char* period;
    const char* spot;
    std::vector<AdEntry> ads;
    std::optional<std::size_t> startIndex;
    int zoneIndex = 14;  // Z
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the parameter by its
// name; without it the object would be shown as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

// Generates the run's days, To at the day offset's time unless given, and checks every file.
void ExpectRunPassesEveryCheck(const RunCase& c, std::optional<TimeOfDay> to = std::nullopt)
{
    const TimeZoneScope zone(c.zone);
    TempDir dir;
    GenerationRequest request;
    request.zoneId = "0a9F";
    request.periodText = c.period;
    request.spotBudgetText = c.spot;
    request.firstDate = c.first;
    request.lastDate = c.last;
    const DayOffsetTimes times = TimesForDayOffset(c.dayOffset);
    request.fromTime = times.from;
    request.toTime = to.value_or(times.to);
    request.dayOffset = c.dayOffset;
    request.zoneIndex = c.zoneIndex;
    request.ads = c.ads;
    request.startIndex = c.startIndex;
    request.revision = 2;
    request.firstPath =
        BuildScheduleFileName(dir / "x.sch", c.first, request.zoneId, "VORN", request.revision);
    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});

    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    std::size_t files = 0;
    for (const std::string& name : test::ListNames(dir.Path())) {
        if (name.ends_with(".sch")) {
            EXPECT_TRUE(checker.CheckFile(dir / name, report)) << name;
            ++files;
        }
    }
    checker.CheckDays(report);
    checker.CheckAdLengths(report);
    EXPECT_EQ(files, static_cast<std::size_t>(DaysFromCivil(c.last) - DaysFromCivil(c.first) + 1));
    EXPECT_TRUE(report.Empty()) << Problems(report);
}

class ScheduleCheckerGeneratedRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(ScheduleCheckerGeneratedRunTest, PassesEveryCheck)
{
    ExpectRunPassesEveryCheck(GetParam());
}

// A To time in the hour the clock repeats ends the day at its first run, 02:30 summer time, which
// the same clock text names an hour later too; the avails stop at 02:00 summer time.
TEST(ScheduleCheckerTest, ADayThatEndsInTheRepeatedHourPasses)
{
    // RunCase has no field for a To time, so this case calls the helper directly instead of
    // standing in the table. On 28 October 2018 the first 02:30 in Berlin is 00:30 UTC and the
    // second is 01:30 UTC.
    ExpectRunPassesEveryCheck({"day that ends in the repeated hour",
                               "Europe/Berlin",
                               {2018, 10, 27},
                               {2018, 10, 27},
                               3,
                               "1800",
                               "60",
                               {{"a.ts", 30}},
                               std::nullopt},
                              TimeOfDay{2, 30, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScheduleCheckerGeneratedRunTest,
    testing::Values(RunCase{"golden schedule's settings, a week",
                            "Europe/Moscow",
                            {2017, 12, 5},
                            {2017, 12, 11},
                            6,
                            "3600",
                            "60",
                            {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}},
                            std::nullopt},
                    // Days that gain and lose an hour, which changes their avail counts.
                    RunCase{"summer time both ways",
                            "Europe/Berlin",
                            {2018, 3, 23},
                            {2018, 3, 27},
                            6,
                            "1800",
                            "90",
                            {{"a.ts", 30}, {"b.ts", 25}, {"c.ts", 60}, {"d.ts", 15}},
                            2},
                    RunCase{"autumn at midnight",
                            "Europe/Berlin",
                            {2018, 10, 26},
                            {2018, 10, 29},
                            0,
                            "700",
                            "45",
                            {{"x y&z.ts", 30}, {"\xC3\xA9t\xC3\xA9.ts", 14}},
                            1},
                    // Short periods, overlapping windows, an ad that never fits and one that fills exactly.
                    RunCase{"short period",
                            "America/New_York",
                            {2018, 11, 3},
                            {2018, 11, 5},
                            3,
                            "30",
                            "30",
                            {{"long.ts", 40}, {"ten.ts", 10}, {"thirty.ts", 30}},
                            std::nullopt},
                    RunCase{"empty avails",
                            "UTC",
                            {2018, 1, 1},
                            {2018, 1, 2},
                            0,
                            "3600",
                            "10",
                            {{"long.ts", 40}},
                            std::nullopt},
                    // Avails that start with the short ad end when its ten passes run out, at 100 s,
                    // well below the budget; those that start with the long one end at 120 s.
                    RunCase{"passes that run out before the budget",
                            "UTC",
                            {2018, 1, 1},
                            {2018, 1, 1},
                            0,
                            "28799",
                            "120",
                            {{"short.ts", 10}, {"long.ts", 120}},
                            std::nullopt},
                    RunCase{"the longest period",
                            "Asia/Kolkata",
                            {2018, 1, 1},
                            {2018, 1, 3},
                            10,
                            "28799",
                            "100",
                            {{"a.ts", 7}},
                            std::nullopt},
                    // Avails that fall in the second run of the hour the clock repeats: 02:00 on 28 October
                    // is one period after 01:30 only as its second occurrence, and 02:15 as the second avail
                    // of the day only by its window's length.
                    RunCase{"avail in the repeated hour",
                            "Europe/Berlin",
                            {2018, 10, 27},
                            {2018, 10, 29},
                            0,
                            "5400",
                            "60",
                            {{"a.ts", 30}},
                            std::nullopt},
                    RunCase{"second avail in the repeated hour",
                            "Europe/Berlin",
                            {2018, 10, 28},
                            {2018, 10, 28},
                            0,
                            "11700",
                            "60",
                            {{"a.ts", 30}},
                            std::nullopt},
                    // The clock's own offset: the suffix changes with the clock, within a day too.
                    RunCase{"the clock's offset into summer",
                            "Europe/Berlin",
                            {2027, 3, 26},
                            {2027, 3, 29},
                            6,
                            "1800",
                            "60",
                            {{"a.ts", 30}, {"b.ts", 20}},
                            std::nullopt,
                            kClockOffsetRow},
                    RunCase{"the clock's offset through the repeated hour",
                            "Europe/Berlin",
                            {2027, 10, 30},
                            {2027, 11, 1},
                            0,
                            "1800",
                            "60",
                            {{"a.ts", 30}, {"b.ts", 20}},
                            std::nullopt,
                            kClockOffsetRow},
                    RunCase{"the clock's offset in Sydney, both ways",
                            "Australia/Sydney",
                            {2027, 4, 2},
                            {2027, 4, 4},
                            2,
                            "900",
                            "60",
                            {{"a.ts", 30}},
                            std::nullopt,
                            kClockOffsetRow},
                    RunCase{"the clock's offset in Sydney into summer",
                            "Australia/Sydney",
                            {2027, 10, 1},
                            {2027, 10, 3},
                            6,
                            "3600",
                            "60",
                            {{"a.ts", 30}},
                            std::nullopt,
                            kClockOffsetRow},
                    // Summer time at -02:30, an offset the list has no row for.
                    RunCase{"the clock's offset at an offset of no row",
                            "America/St_Johns",
                            {2027, 3, 13},
                            {2027, 3, 15},
                            6,
                            "3600",
                            "60",
                            {{"a.ts", 30}},
                            std::nullopt,
                            kClockOffsetRow}));

// Written with the clock's own offset, a day's suffixes change where the clock does; one that
// follows neither begDateTime nor the clock is still found.
TEST(ScheduleCheckerTest, ASuffixOfNeitherTheDayNorTheClockIsAProblem)
{
    const TimeZoneScope zone("Europe/Berlin");
    ScheduleDocumentParams params;
    params.zoneId = "0295";
    params.networkName = "VORN";
    params.suffixFollowsClock = true;
    params.dayStart = InstantsOfLocalTime({{2027, 3, 27}, {6, 0, 0}}).front();
    params.dayEnd = InstantsOfLocalTime({{2027, 3, 28}, {5, 59, 59}}).front();
    const std::vector<AdEntry> ads{{"a.ts", 30}};
    params.ads = ads;
    params.spotBudget = 60;
    std::string bytes;
    StringSink sink(bytes);
    ASSERT_TRUE(WriteScheduleDocument(sink, params));
    const std::string name = BuildScheduleFileName("", {2027, 3, 27}, "0295", "VORN", 1);
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport passes;
    checker.CheckDocument(name, bytes, passes);
    EXPECT_TRUE(passes.Empty()) << Problems(passes);

    ScheduleCheckReport report;
    checker.CheckDocument(name,
                          Replace(bytes, "availStart=\"2027-03-27T12:00:00+01:00\"",
                                  "availStart=\"2027-03-27T12:00:00+02:00\""),
                          report);
    ASSERT_EQ(report.Problems().size(), 1u) << Problems(report);
    EXPECT_EQ(report.Problems().front().rule, ScheduleRule::Attributes);
    EXPECT_NE(report.Problems().front().Text().find("the suffix differs from begDateTime's \"+01:00\""),
              std::string::npos)
        << Problems(report);
}

// --- Each kind of fault in a small fixture ------------------------------------------------

struct FaultCase {
    const char* name;
    std::string bytes;
    // Both the rule that must report the fault and the only one allowed to report anything.
    ScheduleRule rule;
    int line;  // of the first problem of that rule; 0: none
    // Fits the golden schedule's date and zone, so the file name rule stays silent unless a row
    // changes the date on one side only.
    const char* fileName = "20171205-0295-VORN-1.sch";
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleCheckerFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    TimeZoneScope m_zone{"Europe/Moscow"};
};

TEST_P(ScheduleCheckerFaultTest, IsFoundByItsRuleOnItsLine)
{
    const FaultCase& c = GetParam();
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    checker.CheckDocument(c.fileName, c.bytes, report);
    ASSERT_FALSE(report.Empty()) << c.name;
    const auto first = std::find_if(report.Problems().begin(), report.Problems().end(),
                                    [&](const ScheduleProblem& p) { return p.rule == c.rule; });
    ASSERT_NE(first, report.Problems().end()) << Problems(report);
    EXPECT_EQ(first->line, c.line) << first->Text();
    // One fault, one rule: nothing else is blamed.
    for (const ScheduleProblem& problem : report.Problems())
        EXPECT_EQ(problem.rule, c.rule) << problem.Text();
}

// Read during static initialisation, because the rows of the tables below are built from it
// outside any test body.
const std::string kExample = GoldenSchedule();

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ScheduleCheckerFaultTest,
    testing::Values(
        FaultCase{"a closing tag missing", Replace(kExample, "\t\t</Avail>\r\n", "", 2),
                  ScheduleRule::Reading, 14},
        FaultCase{"a byte-order mark", "\xEF\xBB\xBF" + kExample, ScheduleRule::Encoding, 1},
        FaultCase{"a line end without CR", Replace(kExample, "\r\n\t<Window", "\n\t<Window", 3),
                  ScheduleRule::Encoding, 15},
        FaultCase{"bytes that are not UTF-8", Replace(kExample, "c.ts", "c\xFF.ts"), ScheduleRule::Encoding,
                  18},
        FaultCase{"no declaration", kExample.substr(kExample.find("<Schedule")), ScheduleRule::Structure, 1},
        FaultCase{"an element out of place", Replace(kExample, "\t\t</Avail>", "\t\t<Note/></Avail>", 3),
                  ScheduleRule::Structure, 19},
        FaultCase{"a window with two avails",
                  Replace(kExample,
                          "\t\t</Avail>\r\n\t</Window>\r\n\t<Window "
                          "windowStart=\"2017-12-05T07:00:00+03:00\" windowDuration=\"03000000\">\r\n",
                          "\t\t</Avail>\r\n"),
                  ScheduleRule::Structure, 10},
        FaultCase{"another namespace", Replace(kExample, "118-3/201X", "118-3/2019"),
                  ScheduleRule::Attributes, 2},
        FaultCase{"a counted availCount", Replace(kExample, "availCount=\"255\"", "availCount=\"24\""),
                  ScheduleRule::Attributes, 3},
        FaultCase{"a spot without trafficId", Replace(kExample, " trafficId=\"5\"", ""),
                  ScheduleRule::Attributes, 18},
        FaultCase{"a length that is not the adId's",
                  Replace(kExample, "length=\"00004500\"", "length=\"00004000\""), ScheduleRule::Attributes,
                  18},
        // Lengths the catalogue refuses, so never written.
        FaultCase{"spots of no length",
                  ReplaceAll(kExample, "adId=\"30sec\" spotId=\"a.ts\" length=\"00003000\"",
                             "adId=\"0sec\" spotId=\"a.ts\" length=\"00000000\""),
                  ScheduleRule::Attributes, 6},
        FaultCase{"spots of a negative length",
                  ReplaceAll(kExample, "adId=\"30sec\" spotId=\"a.ts\" length=\"00003000\"",
                             "adId=\"-5sec\" spotId=\"a.ts\" length=\"0000-500\""),
                  ScheduleRule::Attributes, 6},
        // A duration written with frames is not one that the writer gives; the window's frame is
        // not blamed for it as well.
        FaultCase{"a window duration with frames",
                  Replace(kExample, "windowDuration=\"03000000\"", "windowDuration=\"03000001\""),
                  ScheduleRule::Attributes, 4},
        FaultCase{"a suffix of no row",
                  Replace(kExample, "availStart=\"2017-12-05T07:00:00+03:00\"",
                          "availStart=\"2017-12-05T07:00:00+03:15\""),
                  ScheduleRule::Attributes, 11},
        // A suffix of the list, but not the day's: the clock times read on, so only the suffix
        // rule can see it.
        FaultCase{"a suffix of another row",
                  Replace(kExample, "availStart=\"2017-12-05T07:00:00+03:00\"",
                          "availStart=\"2017-12-05T07:00:00+04:00\""),
                  ScheduleRule::Attributes, 11},
        FaultCase{"an attribute not written",
                  Replace(kExample, "eventType=\"LOI\"", "eventType=\"LOI\" extra=\"1\"", 4),
                  ScheduleRule::Attributes, 13},
        FaultCase{"an avail number changed", Replace(kExample, "availNum=\"2\"", "availNum=\"9\""),
                  ScheduleRule::Counting, 11},
        FaultCase{"a position that does not restart",
                  Replace(kExample, "positionInAvail=\"1\" trafficId=\"3\"",
                          "positionInAvail=\"3\" trafficId=\"3\""),
                  ScheduleRule::Counting, 12},
        FaultCase{"a traffic ID twice", Replace(kExample, "trafficId=\"4\"", "trafficId=\"3\""),
                  ScheduleRule::Counting, 13},
        FaultCase{"avails out of order",
                  Replace(Replace(kExample, "availStart=\"2017-12-05T07:00:00+03:00\"",
                                  "availStart=\"2017-12-05T05:30:00+03:00\""),
                          "windowStart=\"2017-12-05T06:00:00+03:00\"",
                          "windowStart=\"2017-12-05T04:30:00+03:00\""),
                  ScheduleRule::Times, 11},
        FaultCase{"a day that ends before its avails",
                  Replace(kExample, "endDateTime=\"2017-12-06T05:59:59+03:00\"",
                          "endDateTime=\"2017-12-06T04:30:00+03:00\""),
                  ScheduleRule::Times, 136},
        FaultCase{"a broadcast date of another day",
                  Replace(kExample, "broadcastDate=\"20171205\"", "broadcastDate=\"20171204\""),
                  ScheduleRule::Times, 2, "20171204-0295-VORN-1.sch"},
        // 3590 s of a.ts and 20 s of b.ts in the avail at 06:00 run 10 s into the one at 07:00.
        FaultCase{"spots that run into the next avail",
                  Replace(kExample, "adId=\"30sec\" spotId=\"a.ts\" length=\"00003000\"",
                          "adId=\"3590sec\" spotId=\"a.ts\" length=\"00595000\""),
                  ScheduleRule::Times, 5},
        FaultCase{"avails that stop early",
                  Replace(kExample, "endDateTime=\"2017-12-06T05:59:59+03:00\"",
                          "endDateTime=\"2017-12-06T09:59:59+03:00\""),
                  ScheduleRule::Times, 2},
        FaultCase{"a file name of another date",
                  ReplaceAll(ReplaceAll(ReplaceAll(kExample, "2017-12-06", "2017-12-07"), "2017-12-05",
                                        "2017-12-06"),
                             "20171205", "20171206"),
                  ScheduleRule::FileName, 2}));

// --- Documents the ad insertion system's parser rejects, and what it must not be shown -------

// The golden schedule with a document type declaration after its XML declaration, on line 2.
std::string WithDocumentType(const std::string& bytes, const std::string& doctype)
{
    const std::size_t afterDeclaration = bytes.find("\r\n") + 2;
    return bytes.substr(0, afterDeclaration) + doctype + "\r\n" + bytes.substr(afterDeclaration);
}

std::string BillionLaughs()
{
    std::string doctype = "<!DOCTYPE Schedule [\r\n<!ENTITY lol0 \"lol\">\r\n";
    // Each level refers ten times to the one below: lol1 stands for 10 copies of "lol", lol2 for
    // 100 and lol9 for 10^9, which would be three billion bytes if expanded. The declarations
    // themselves take only a few hundred bytes.
    for (int i = 1; i <= 9; ++i) {
        doctype += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            doctype += "&lol" + std::to_string(i - 1) + ";";
        doctype += "\">\r\n";
    }
    return doctype + "]>";
}

// Used to make a document of 200000 elements of four bytes each, 800000 bytes, without keeping
// such a text in the source.
std::string ManyTimes(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

struct HostileCase {
    const char* name;
    std::string bytes;
    ScheduleRule rule;
    int line;
    bool xmllintRejects;  // what `xmllint --noout` says of the same bytes
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleCheckerHostileDocumentTest : public testing::TestWithParam<HostileCase> {
protected:
    TimeZoneScope m_zone{"Europe/Moscow"};
};

TEST_P(ScheduleCheckerHostileDocumentTest, IsAProblemOnItsLine)
{
    const HostileCase& c = GetParam();
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    checker.CheckDocument("20171205-0295-VORN-1.sch", c.bytes, report);
    const auto first = std::find_if(report.Problems().begin(), report.Problems().end(),
                                    [&](const ScheduleProblem& p) { return p.rule == c.rule; });
    ASSERT_NE(first, report.Problems().end()) << Problems(report);
    EXPECT_EQ(first->line, c.line) << first->Text();
}

// The table's verdicts of xmllint, which parses as the ad insertion system does, are its own.
TEST_P(ScheduleCheckerHostileDocumentTest, XmllintJudgesItAsTheTableSays)
{
#ifdef _WIN32
    GTEST_SKIP() << "no xmllint on Windows";
#else
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const HostileCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("hostile.sch", c.bytes);
    const int status = std::system(("xmllint --noout --nonet '" + path + "' 2>/dev/null").c_str());
    // 0 accepts, 1 rejects; anything else (no xmllint to run, a crash) is no verdict at all.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1)
        << c.name << ": xmllint gave status " << status;
    EXPECT_EQ(WEXITSTATUS(status) == 1, c.xmllintRejects) << c.name;
#endif
}

const std::string kFirstSpot = "spotId=\"a.ts\"";

INSTANTIATE_TEST_SUITE_P(
    Documents, ScheduleCheckerHostileDocumentTest,
    testing::Values(
        HostileCase{"internal entities that expand a billion times",
                    WithDocumentType(Replace(kExample, kFirstSpot, "spotId=\"&lol9;\""), BillionLaughs()),
                    ScheduleRule::Reading, 2, true},
        HostileCase{"an external entity in a value",
                    WithDocumentType(Replace(kExample, kFirstSpot, "spotId=\"&xxe;\""),
                                     "<!DOCTYPE Schedule [<!ENTITY xxe SYSTEM \"file:///etc/hostname\">]>"),
                    ScheduleRule::Reading, 2, true},
        HostileCase{"an entity never declared", Replace(kExample, kFirstSpot, "spotId=\"&foo;\""),
                    ScheduleRule::Reading, 6, true},
        HostileCase{"raw control characters in a value",
                    Replace(kExample, kFirstSpot, "spotId=\"a\x01\x1b.ts\""), ScheduleRule::Encoding, 6,
                    true},
        HostileCase{"a NUL and markup after the root", kExample + std::string(1, '\0') + "<junk>",
                    ScheduleRule::Encoding, 141, false},
        // The parser reads on past the missing name and keeps the entity, then stops at the
        // control character: what it kept must not outlive the reading.
        HostileCase{"a document type without a name, cut short after an entity",
                    WithDocumentType(kExample, "<!DOCTYPE [<!ENTITY e \"x\"><!ENTITY f \"\x02\">]>"),
                    ScheduleRule::Encoding, 2, true},
        HostileCase{"a document type that declares nothing",
                    WithDocumentType(kExample, "<!DOCTYPE Schedule>"), ScheduleRule::Reading, 2, false},
        HostileCase{"an attribute twice", Replace(kExample, kFirstSpot, kFirstSpot + " spotId=\"b.ts\""),
                    ScheduleRule::Reading, 6, true},
        HostileCase{"a reference to a control character",
                    Replace(kExample, kFirstSpot, "spotId=\"a&#27;[2J.ts\""), ScheduleRule::Reading, 6, true},
        HostileCase{"a less-than sign in a value", Replace(kExample, kFirstSpot, "spotId=\"a<b.ts\""),
                    ScheduleRule::Reading, 6, true},
        // Well-formed, but it would take ten times its bytes in memory.
        HostileCase{"a multitude of tiny elements",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Schedule>" + ManyTimes("<x/>", 200000) +
                        "</Schedule>",
                    ScheduleRule::Reading, 2, false}));

// Attribute values are quoted in problem texts, so a character reference in a document could put a
// line break or a terminal control into the checker's output. The test plants a line feed, U+009B
// and U+202E, a right-to-left override, and expects each to come out as a visible escape.
TEST(ScheduleCheckerTest, EchoedValuesCannotForgeAProblemLineOrReachTheTerminal)
{
    const TimeZoneScope zone("Europe/Moscow");
    // These references are allowed in XML, unlike the one to character 27 in the table above, so
    // the values are decoded and do reach the attribute checks that quote them.
    const std::string bytes =
        Replace(Replace(kExample, "level=\"0\"", "level=\"0&#10;evil.sch:1: forged problem\""),
                "revision=\"1\"", "revision=\"&#x9b;2J&#x202e;\"");
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    checker.CheckDocument("20171205-0295-VORN-1.sch", bytes, report);
    std::string shown;
    for (const ScheduleProblem& problem : report.Problems()) {
        const std::string text = problem.Text();
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << text;  // U+009B, a terminal's CSI
        shown += text + "\n";
    }
    EXPECT_NE(shown.find("level=\"0\\nevil.sch:1: forged problem\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("revision=\"\\u009b2J\\u202e\""), std::string::npos) << shown;
}

// A wrong number must not make every later one count as wrong too. In the third text the last
// avail is renumbered 24 to 25 before the one before it goes from 23 to 24, leaving 23 out. In the
// opposite order the changed 23 would be the first 24 found, and the numbers would end 25, 24.
TEST(ScheduleCheckerTest, OneSlipInACountIsOneFinding)
{
    const TimeZoneScope zone("Europe/Moscow");
    const std::string example = GoldenSchedule();
    for (const std::string& bytes :
         {Replace(example, "availNum=\"2\"", "availNum=\"9\""),  // changed
          Replace(example, "trafficId=\"4\"", "trafficId=\"3\""),  // twice
          ReplaceAll(Replace(example, "availNum=\"24\"", "availNum=\"25\""),  // left out
                     "availNum=\"23\"", "availNum=\"24\"")}) {
        ScheduleChecker checker(FileSystem::Local());
        ScheduleCheckReport report;
        checker.CheckDocument("", bytes, report);
        EXPECT_EQ(report.Count(ScheduleRule::Counting), 1u) << Problems(report);
    }
}

TEST(ScheduleCheckerTest, FindsAnAvailOverAKnownBudget)
{
    const TimeZoneScope zone("Europe/Moscow");
    ScheduleChecker checker(FileSystem::Local());
    // The budget has to be set before the document is checked. At 45 s the avails of a.ts and
    // b.ts, 30 + 20 = 50 s, are over it, while c.ts with exactly 45 s fills it and must pass; that
    // leaves 16 of the 24 avails.
    checker.SetSpotBudget(45);
    ScheduleCheckReport report;
    checker.CheckDocument("", GoldenSchedule(), report);
    // Avails 1 and 2 of every three hold 50 s: sixteen of them, twenty reported and a count.
    EXPECT_EQ(report.Count(ScheduleRule::SpotBudget), 16u) << Problems(report);
    EXPECT_EQ(report.Problems().front().line, 5);
}

// The problems of one document checked from memory, as "(schedule):LINE: MESSAGE".
std::vector<std::string> ProblemTexts(const ScheduleCheckReport& report)
{
    std::vector<std::string> texts;
    for (const ScheduleProblem& problem : report.Problems())
        texts.push_back(problem.Text());
    return texts;
}

// The golden schedule with its first a.ts spot's adId and length replaced.
std::string WithFirstSpot(const std::string& adIdAndLength)
{
    return Replace(GoldenSchedule(), "adId=\"30sec\" spotId=\"a.ts\" length=\"00003000\"", adIdAndLength);
}

// An avail's spots end by the next avail's start: the first avail holds a.ts and 20 s of b.ts,
// and starts an hour before the next.
TEST(ScheduleCheckerTest, SpotsThatRunIntoTheNextAvailAreFoundWithHowFar)
{
    const TimeZoneScope zone("Europe/Moscow");
    struct Case {
        const char* spot;
        std::vector<std::string> problems;
    } const cases[] = {
        // Ending at 07:00:00, as the next avail starts.
        {"adId=\"3580sec\" spotId=\"a.ts\" length=\"00594000\"", {}},
        {"adId=\"3581sec\" spotId=\"a.ts\" length=\"00594100\"",
         {"(schedule):5: the avail at 2017-12-05T06:00:00+03:00 holds 3601 s of spots, which run 1 s past "
          "the start of the next avail, at 2017-12-05T07:00:00+03:00"}},
        {"adId=\"7200sec\" spotId=\"a.ts\" length=\"02000000\"",
         {"(schedule):5: the avail at 2017-12-05T06:00:00+03:00 holds 7220 s of spots, which run 3620 s "
          "past the start of the next avail, at 2017-12-05T07:00:00+03:00"}},
    };
    for (const Case& c : cases) {
        ScheduleChecker checker(FileSystem::Local());
        ScheduleCheckReport report;
        checker.CheckDocument("", WithFirstSpot(c.spot), report);
        EXPECT_EQ(ProblemTexts(report), c.problems) << c.spot;
    }
}

// The catalogue refuses an ad of no length, so no spot of one is ever written, whether its adId
// says so or, where the adId gives no length, the length itself.
TEST(ScheduleCheckerTest, ASpotOfNoLengthIsAProblem)
{
    const TimeZoneScope zone("Europe/Moscow");
    struct Case {
        const char* spot;
        std::vector<std::string> problems;
    } const cases[] = {
        {"adId=\"0sec\" spotId=\"a.ts\" length=\"00000000\"",
         {"(schedule):6: <Spot> adId=\"0sec\": no ad lasts 0 s or less"}},
        {"adId=\"-5sec\" spotId=\"a.ts\" length=\"0000-500\"",
         {"(schedule):6: <Spot> adId=\"-5sec\": no ad lasts 0 s or less"}},
        {"adId=\"30\" spotId=\"a.ts\" length=\"00000000\"",
         {"(schedule):6: <Spot> adId=\"30\": not the ad's seconds followed by \"sec\"",
          "(schedule):6: <Spot> length=\"00000000\": no ad lasts 0 s or less"}},
        {"adId=\"30\" spotId=\"a.ts\" length=\"0000-500\"",
         {"(schedule):6: <Spot> adId=\"30\": not the ad's seconds followed by \"sec\"",
          "(schedule):6: <Spot> length=\"0000-500\": no ad lasts 0 s or less"}},
        // A second is a length.
        {"adId=\"1sec\" spotId=\"a.ts\" length=\"00000100\"", {}},
        {"adId=\"30\" spotId=\"a.ts\" length=\"00000100\"",
         {"(schedule):6: <Spot> adId=\"30\": not the ad's seconds followed by \"sec\""}},
    };
    for (const Case& c : cases) {
        ScheduleChecker checker(FileSystem::Local());
        ScheduleCheckReport report;
        checker.CheckDocument("", WithFirstSpot(c.spot), report);
        EXPECT_EQ(ProblemTexts(report), c.problems) << c.spot;
    }
}

// The golden schedule as the next day's.
std::string GoldenScheduleOfTheNextDay()
{
    return ReplaceAll(
        ReplaceAll(ReplaceAll(GoldenSchedule(), "2017-12-06", "2017-12-07"), "2017-12-05", "2017-12-06"),
        "20171205", "20171206");
}

// Every spot of an ad lasts as long, in one file and across files: the length most of its spots
// have is the ad's, and an odd one is found where it first shows, with a spot budget given or
// not. The golden day plays a.ts (30 s) and b.ts (20 s) 16 times each.
TEST(ScheduleCheckerTest, AnAdOfTwoLengthsIsFoundWhereTheOddOneFirstShows)
{
    const TimeZoneScope zone("Europe/Moscow");
    const std::string day5 = "20171205-0295-VORN-1.sch";
    const std::string day6 = "20171206-0295-VORN-1.sch";
    const std::string oddB = Replace(GoldenSchedule(), "adId=\"20sec\" spotId=\"b.ts\" length=\"00002000\"",
                                     "adId=\"25sec\" spotId=\"b.ts\" length=\"00002500\"");
    const std::string longerA =
        ReplaceAll(GoldenScheduleOfTheNextDay(), "adId=\"30sec\" spotId=\"a.ts\" length=\"00003000\"",
                   "adId=\"31sec\" spotId=\"a.ts\" length=\"00003100\"");
    struct Case {
        const char* name;
        std::optional<std::int64_t> budget;
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes
        std::vector<std::string> problems;
    } const cases[] = {
        // The first b.ts is the odd one: not the fifteen after it.
        {"one odd spot first in its file",
         std::nullopt,
         {{day5, oddB}},
         {day5 +
          ":7: the spot 'b.ts' lasts 25 s (1 spot of the ad from here on), but 20 s in 15 spots: an "
          "ad has one length"}},
        {"the same with a budget that the odd spot's avail exceeds",
         50,
         {{day5, oddB}},
         {day5 +
              ":5: the avail at 2017-12-05T06:00:00+03:00 holds 55 s of spots, more than the spot budget "
              "of 50 s",
          day5 +
              ":7: the spot 'b.ts' lasts 25 s (1 spot of the ad from here on), but 20 s in 15 spots: an "
              "ad has one length"}},
        {"the odd spot in the first file, the most in both",
         std::nullopt,
         {{day5, oddB}, {day6, GoldenScheduleOfTheNextDay()}},
         {day5 +
          ":7: the spot 'b.ts' lasts 25 s (1 spot of the ad from here on), but 20 s in 31 spots: an "
          "ad has one length"}},
        // As many spots of each length: the one seen first is the ad's.
        {"one length a day",
         std::nullopt,
         {{day5, GoldenSchedule()}, {day6, longerA}},
         {day6 +
          ":6: the spot 'a.ts' lasts 31 s (16 spots of the ad from here on), but 30 s in 16 spots: an "
          "ad has one length"}},
        {"days alike", std::nullopt, {{day5, GoldenSchedule()}, {day6, GoldenScheduleOfTheNextDay()}}, {}},
    };
    for (const Case& c : cases) {
        ScheduleChecker checker(FileSystem::Local());
        checker.SetSpotBudget(c.budget);
        ScheduleCheckReport report;
        for (const auto& [name, bytes] : c.files)
            checker.CheckDocument(name, bytes, report);
        checker.CheckAdLengths(report);
        EXPECT_EQ(ProblemTexts(report), c.problems) << c.name;
    }
}

TEST(ScheduleCheckerTest, ChecksTheCompanionAgainstMd5sum)
{
    const TimeZoneScope zone("Europe/Moscow");
    TempDir dir;
    const std::string path = dir.Write("20171205-0295-VORN-1.sch", GoldenSchedule());
    const std::string companion = dir / "20171205-0295-VORN-1.md5";
    struct Case {
        // No value means that no companion file is written at all, which is different from an
        // empty one.
        std::optional<std::string> companion;
        bool problem;
    };
    // The companion must be there and hold exactly the digest. One extra line end makes it wrong,
    // and so does a text of the right length with other digits.
    for (const Case& c : {Case{std::nullopt, true}, Case{test::Md5sumOf(path), false},
                          Case{test::Md5sumOf(path) + "\n", true}, Case{std::string(32, '0'), true}}) {
        // Clears what the previous case wrote, so each case starts without a companion; removing a
        // file that is not there is no error.
        std::filesystem::remove(companion);
        if (c.companion)
            dir.Write("20171205-0295-VORN-1.md5", *c.companion);
        ScheduleChecker checker(FileSystem::Local());
        ScheduleCheckReport report;
        // True even when the companion is missing or wrong: the result tells whether the schedule
        // could be read, and the companion's fault goes into the report.
        EXPECT_TRUE(checker.CheckFile(path, report));
        EXPECT_EQ(report.Count(ScheduleRule::Companion), c.problem ? 1u : 0u) << Problems(report);
        // All findings are about the companion, so the schedule itself gave none.
        EXPECT_EQ(report.Problems().size(), report.Count(ScheduleRule::Companion));
    }
}

// The machine's disk, counting the bytes read from each file and the schedules opened. Files are
// opened from several threads; each file is read by one.
class CountingFileSystem final : public FileSystem {
public:
    std::map<std::string, std::size_t> bytesRead;
    std::atomic<int> schedulesOpened = 0;

    bool IsFolder(const std::string& path) override { return FileSystem::Local().IsFolder(path); }
    PathKind KindOfPath(const std::string& path) override { return FileSystem::Local().KindOfPath(path); }
    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override
    {
        std::unique_ptr<InputFile> file = FileSystem::Local().OpenInput(path, mode);
        if (path.ends_with(".sch"))
            ++schedulesOpened;
        const std::lock_guard lock(m_mutex);
        return file ? std::make_unique<Counted>(std::move(file), bytesRead[path]) : nullptr;
    }
    std::unique_ptr<OutputFile> CreateOutput(const std::string& target) override
    {
        return FileSystem::Local().CreateOutput(target);
    }
    std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override
    {
        return FileSystem::Local().ListFolder(folder);
    }

private:
    // Wraps an open file and owns it; the count belongs to the file system, which must therefore
    // outlive each file it hands out.
    class Counted final : public InputFile {
    public:
        Counted(std::unique_ptr<InputFile> file, std::size_t& count) : m_file(std::move(file)), m_count(count)
        {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            const std::ptrdiff_t read = m_file->Read(buffer, size);
            // Only bytes really delivered are added. A negative result cast to size_t would become
            // a huge number and spoil the count.
            m_count += read > 0 ? static_cast<std::size_t>(read) : 0;
            return read;
        }
        // Not counted as reading, so a file can be turned down for its size while its count stays
        // at zero.
        std::optional<std::uint64_t> Size() override { return m_file->Size(); }

    private:
        std::unique_ptr<InputFile> m_file;
        std::size_t& m_count;
    };

    std::mutex m_mutex;
};

// A companion is read only as far as a digest and one byte more; a file larger than any day this
// program writes is not read at all.
TEST(ScheduleCheckerTest, ReadsNoMoreThanASchedulesBytesAndADigest)
{
    const TimeZoneScope zone("Europe/Moscow");
    TempDir dir;
    const std::string path = dir.Write("20171205-0295-VORN-1.sch", GoldenSchedule());
    // 2^20 characters, far beyond a digest's 32, so reading the whole companion would show clearly
    // in the count.
    const std::string companion = dir.Write("20171205-0295-VORN-1.md5", std::string(1 << 20, '0'));
    const std::string huge = dir.Write("20171206-0295-VORN-1.sch", "");
    // One byte over the limit, the smallest size that must be refused. The file is lengthened
    // without writing its contents.
    std::filesystem::resize_file(huge, static_cast<std::uintmax_t>(kLargestScheduleBytes) + 1);  // sparse

    CountingFileSystem disk;
    ScheduleChecker checker(disk);
    ScheduleCheckReport report;
    EXPECT_TRUE(checker.CheckFile(path, report));
    EXPECT_FALSE(checker.CheckFile(huge, report));
    // 32 digits plus the one byte that tells a longer file from one that ends exactly after the
    // digest.
    EXPECT_LE(disk.bytesRead[companion], 33u);
    EXPECT_EQ(disk.bytesRead[huge], 0u);
    // Exactly one: the oversized schedule has no companion either, but that is not reported for a
    // file that was refused.
    EXPECT_EQ(report.Count(ScheduleRule::Companion), 1u) << Problems(report);  // too long
    // ASSERT, because the search below is dereferenced and needs a problem of this rule to exist.
    ASSERT_EQ(report.Count(ScheduleRule::Reading), 1u) << Problems(report);
    const auto tooLarge =
        std::find_if(report.Problems().begin(), report.Problems().end(),
                     [](const ScheduleProblem& p) { return p.rule == ScheduleRule::Reading; });
    EXPECT_EQ(tooLarge->file, huge);
}

// Files are read ahead on other threads, but handed on in the order given, and no more than two
// days are in memory: while the first is handed on, only the second may have been read.
TEST(ScheduleCheckerTest, CheckFilesHandsTheDaysOnInOrderWithAtMostTwoInHand)
{
    const TimeZoneScope zone("Europe/Moscow");
    TempDir dir;
    std::vector<std::string> paths(6);
    for (std::size_t i = 0; i < paths.size(); ++i)
        paths[i] = dir.Write("copy" + std::to_string(i) + "/20171205-0295-VORN-1.sch", GoldenSchedule());

    CountingFileSystem disk;
    ScheduleChecker checker(disk);
    ScheduleCheckReport report;
    std::vector<std::string> handedOn;
    int openedWhileFirstHandedOn = 0;
    checker.CheckFiles(paths, report, [&](const std::string& path, const ScheduleDocument&, auto) {
        if (handedOn.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // room for a reader that runs ahead
            openedWhileFirstHandedOn = disk.schedulesOpened;
        }
        handedOn.push_back(path);
    });
    EXPECT_EQ(handedOn, paths);
    EXPECT_LE(openedWhileFirstHandedOn, 2);
}

// A slow share on which the bytes read of the slow files are counted, safely for the test's thread.
class CountedSlowFileSystem final : public test::SlowFileSystem {
public:
    CountedSlowFileSystem() : SlowFileSystem("slow") {}
    std::atomic<std::uint64_t> slowBytesRead = 0;

    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override
    {
        std::unique_ptr<InputFile> file = SlowFileSystem::OpenInput(path, mode);
        if (!file || path.find("slow") == std::string::npos)
            return file;
        return std::make_unique<Counted>(std::move(file), slowBytesRead);
    }

private:
    class Counted final : public InputFile {
    public:
        Counted(std::unique_ptr<InputFile> inner, std::atomic<std::uint64_t>& count)
            : m_inner(std::move(inner)), m_count(count)
        {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            const std::ptrdiff_t count = m_inner->Read(buffer, size);
            if (count > 0)
                m_count += static_cast<std::uint64_t>(count);
            return count;
        }
        std::optional<std::uint64_t> Size() override { return m_inner->Size(); }

    private:
        std::unique_ptr<InputFile> m_inner;
        std::atomic<std::uint64_t>& m_count;
    };
};

// A stop asked for while a file is being read ends it between two pieces: the file is not read to
// its end, nothing of it is reported, and no file after it is handed on. The files before it are
// checked and handed on as ever, and the count says how many they were.
TEST(ScheduleCheckerTest, AStopEndsTheFileInHandAndHandsNothingMoreOn)
{
    const TimeZoneScope zone("Europe/Moscow");
    TempDir dir;
    const std::string golden = dir.Write("20171205-0295-VORN-1.sch", GoldenSchedule());
    dir.Write("20171205-0295-VORN-1.md5", test::Md5sumOf(golden));
    // Unstopped, each slow file takes the slow share many seconds to read.
    constexpr std::uint64_t kSlowBytes = std::uint64_t{32} << 20;
    std::vector<std::string> paths = {golden};
    for (const char* name : {"slow1/20171206-0295-VORN-1.sch", "slow2/20171207-0295-VORN-1.sch",
                             "slow3/20171208-0295-VORN-1.sch"}) {
        paths.push_back(dir.Write(name, ""));
        std::filesystem::resize_file(paths.back(), kSlowBytes);
    }

    CountedSlowFileSystem disk;
    std::vector<std::string> handedOn;
    // Asked on this thread, as handedOn is filled.
    struct StopOnceSlowReadingBegan final : ProgressObserver {
        StopOnceSlowReadingBegan(const CountedSlowFileSystem& disk, const std::vector<std::string>& handedOn)
            : disk(disk), handedOn(handedOn)
        {}
        void ShowProgress(double) override {}
        bool StopRequested() override { return !handedOn.empty() && disk.slowBytesRead > 0; }
        const CountedSlowFileSystem& disk;
        const std::vector<std::string>& handedOn;
    } progress(disk, handedOn);
    ScheduleChecker checker(disk);
    ScheduleCheckReport report;
    const std::size_t checked = checker.CheckFiles(
        paths, report,
        [&](const std::string& path, const ScheduleDocument&, auto) { handedOn.push_back(path); }, progress);
    EXPECT_EQ(checked, 1u);
    EXPECT_EQ(handedOn, std::vector<std::string>{golden});
    EXPECT_TRUE(report.Empty()) << Problems(report);
    // At most two files are in hand, and neither is read to its end.
    EXPECT_LT(disk.slowBytesRead, kSlowBytes);
}

TEST(ScheduleCheckerTest, AFileThatCannotBeReadIsAProblem)
{
    TempDir dir;
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    EXPECT_FALSE(checker.CheckFile(dir / "missing.sch", report));
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].rule, ScheduleRule::Reading);
    // It says why, in the system's words (the C library's, on Linux and Windows alike).
    EXPECT_EQ(report.Problems()[0].message, "cannot be read: No such file or directory");
}

// --- Consecutive days -------------------------------------------------------------------

// One day's document framed by the given local clock times, one avail at its start.
struct DayFixture {
    // The broadcast date, which goes into the file name, and also the date on which the begin time
    // falls.
    CalendarDate date;
    TimeOfDay begin;
    // Given apart from the first date because a day that begins at 06:00 ends on the next one.
    CalendarDate endDate;
    // The last second that belongs to the day, so the next day must begin one second later:
    // 05:59:59 is followed by 06:00:00.
    TimeOfDay end;
    std::string zone = "0295";
};

struct ContiguityCase {
    const char* name;
    const char* timeZone;
    std::vector<DayFixture> days;
    // How many Contiguity findings the days must give; a gap, an overlap, a missing day and a
    // repeated one count as one each.
    std::size_t problems;
};

void PrintTo(const ContiguityCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleCheckerContiguityTest : public testing::TestWithParam<ContiguityCase> {};

TEST_P(ScheduleCheckerContiguityTest, ConsecutiveDaysMeet)
{
    const ContiguityCase& c = GetParam();
    const TimeZoneScope zone(c.timeZone);
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    for (const DayFixture& day : c.days) {
        ScheduleDocumentParams params;
        params.zoneId = day.zone;
        params.networkName = "VORN";
        params.zoneSuffix = "+01:00";
        params.dayStart = InstantsOfLocalTime({day.date, day.begin}).front();
        params.dayEnd = InstantsOfLocalTime({day.endDate, day.end}).back();
        // Every instant of the frame: the first instant the clock reads the begin time, the end
        // as written.
        params.period = static_cast<std::int32_t>(params.dayEnd - params.dayStart + 1);
        std::string bytes;
        StringSink sink(bytes);
        ASSERT_TRUE(WriteScheduleDocument(sink, params));
        checker.CheckDocument(BuildScheduleFileName("", day.date, day.zone, "VORN", 1), bytes, report);
    }
    ASSERT_EQ(report.Problems().size(), report.Count(ScheduleRule::Contiguity)) << Problems(report);
    checker.CheckDays(report);
    EXPECT_EQ(report.Count(ScheduleRule::Contiguity), c.problems) << Problems(report);
}

INSTANTIATE_TEST_SUITE_P(
    Days, ScheduleCheckerContiguityTest,
    testing::Values(ContiguityCase{"ordinary days",
                                   "Europe/Berlin",
                                   {{{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {5, 59, 59}},
                                    {{2018, 1, 11}, {6, 0, 0}, {2018, 1, 12}, {5, 59, 59}},
                                    {{2018, 1, 12}, {6, 0, 0}, {2018, 1, 13}, {5, 59, 59}}},
                                   0},
                    ContiguityCase{"in any order of files",
                                   "Europe/Berlin",
                                   {{{2018, 1, 12}, {6, 0, 0}, {2018, 1, 13}, {5, 59, 59}},
                                    {{2018, 1, 11}, {6, 0, 0}, {2018, 1, 12}, {5, 59, 59}}},
                                   0},
                    ContiguityCase{"an hour's gap",
                                   "Europe/Berlin",
                                   {{{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {5, 59, 59}},
                                    {{2018, 1, 11}, {7, 0, 0}, {2018, 1, 12}, {6, 59, 59}}},
                                   1},
                    ContiguityCase{"a second's overlap",
                                   "Europe/Berlin",
                                   {{{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {6, 0, 0}},
                                    {{2018, 1, 11}, {6, 0, 0}, {2018, 1, 12}, {5, 59, 59}}},
                                   1},
                    ContiguityCase{"the same day twice",
                                   "Europe/Berlin",
                                   {{{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {5, 59, 59}},
                                    {{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {5, 59, 59}}},
                                   1},
                    ContiguityCase{"a day missing",
                                   "Europe/Berlin",
                                   {{{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {5, 59, 59}},
                                    {{2018, 1, 12}, {6, 0, 0}, {2018, 1, 13}, {5, 59, 59}}},
                                   1},
                    ContiguityCase{"two zones each on their own",
                                   "Europe/Berlin",
                                   {{{2018, 1, 10}, {6, 0, 0}, {2018, 1, 11}, {5, 59, 59}, "0295"},
                                    {{2018, 1, 11}, {6, 0, 0}, {2018, 1, 12}, {5, 59, 59}, "0296"}},
                                   0},
                    // The day offset 2 meets the skipped hour: the next day begins at 03:00, the first
                    // instant its clock reads 02:00 or later, one second after 01:59:59.
                    ContiguityCase{"into summer time at the day's start",
                                   "Europe/Berlin",
                                   {{{2018, 3, 24}, {2, 0, 0}, {2018, 3, 25}, {1, 59, 59}},
                                    {{2018, 3, 25}, {3, 0, 0}, {2018, 3, 26}, {1, 59, 59}}},
                                   0},
                    ContiguityCase{"into summer time a second late",
                                   "Europe/Berlin",
                                   {{{2018, 3, 24}, {2, 0, 0}, {2018, 3, 25}, {1, 59, 59}},
                                    {{2018, 3, 25}, {3, 0, 1}, {2018, 3, 26}, {1, 59, 59}}},
                                   1},
                    // Back to standard time with the day offset 2: 02:00 shows twice and the day begins at
                    // the first, one second after 01:59:59 summer time.
                    ContiguityCase{"out of summer time at the day's start",
                                   "Europe/Berlin",
                                   {{{2018, 10, 27}, {2, 0, 0}, {2018, 10, 28}, {1, 59, 59}},
                                    {{2018, 10, 28}, {2, 0, 0}, {2018, 10, 29}, {1, 59, 59}}},
                                   0},
                    ContiguityCase{"out of summer time an hour late",
                                   "Europe/Berlin",
                                   {{{2018, 10, 27}, {2, 0, 0}, {2018, 10, 28}, {1, 59, 59}},
                                    {{2018, 10, 28}, {3, 0, 0}, {2018, 10, 29}, {1, 59, 59}}},
                                   1}));

}  // namespace
}  // namespace quorlin
