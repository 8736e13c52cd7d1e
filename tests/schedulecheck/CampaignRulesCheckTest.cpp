/*
 * Tests the campaign rules check from two sides. Schedules are generated with a set of rules and
 * must then pass both the general checker and the rules check, while a golden schedule written
 * without regard to the rules under test must yield a finding for each breach. Rules are parsed
 * from tab-separated text, the check compares them with a document already read, and what it finds
 * is added to a report. The tests read that report for the line, the wording, the cut of long
 * quotes and the cap on repeated findings.
 */
#include "schedulecheck/CampaignRulesCheck.h"

#include "campaign/CampaignRulesFile.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedulecheck/ScheduleChecker.h"
#include "schedulecheck/ScheduleRules.h"
#include "support/FakeGenerationHost.h"
#include "support/GoldenSchedule.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorlin {
namespace {

using test::TempDir;
using test::TimeZoneScope;

// One line for each problem, used as the failure message so that a failed run shows what the check
// found.
std::string Problems(const ScheduleCheckReport& report)
{
    std::string text;
    for (const ScheduleProblem& problem : report.Problems())
        text += problem.Text() + "\n";
    return text;
}

CampaignRules Parse(const std::string& text)
{
    const CampaignRulesFile file(text);
    // The message is evaluated only when the expectation fails, so the error is dereferenced only
    // when there is one. EXPECT rather than ASSERT, because ASSERT needs a function that returns
    // void.
    EXPECT_FALSE(file.Error()) << file.Error()->what;
    return file.Rules();
}

// --- What this program writes with rules passes, with and without them -------------------------

struct WrittenCase {
    const char* name;
    const char* period;
    // Seconds as text: the request takes it as it stands, and the test reads it again with
    // std::stoll for the checker, so it must begin with a number.
    const char* budget;
    std::vector<AdEntry> ads;
    const char* rules;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would show the bytes of the struct.
void PrintTo(const WrittenCase& c, std::ostream* os)
{
    *os << c.name;
}

class CampaignRulesCheckWrittenWithRulesTest : public testing::TestWithParam<WrittenCase> {};

TEST_P(CampaignRulesCheckWrittenWithRulesTest, PassesEveryCheck)
{
    const WrittenCase& c = GetParam();
    // Berlin's clocks go forward at 02:00 on 29 March 2026, so the change falls inside the four
    // days of the run.
    const TimeZoneScope zone("Europe/Berlin");
    TempDir dir;
    GenerationRequest request;
    request.zoneId = "0295";
    request.periodText = c.period;
    request.spotBudgetText = c.budget;
    request.firstDate = {2026, 3, 27};  // a Friday, then the weekend summer time begins
    request.lastDate = {2026, 3, 30};
    request.dayOffset = 6;
    // Both ends come from the same offset as dayOffset, so the three cannot disagree.
    request.fromTime = TimesForDayOffset(6).from;
    request.toTime = TimesForDayOffset(6).to;
    request.zoneIndex = 14;
    request.ads = c.ads;
    const CampaignRules rules = Parse(c.rules);
    request.rules = AdListRules(rules);
    request.firstPath = BuildScheduleFileName(dir / "x.sch", request.firstDate, "0295", "VORN", 1);
    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    // One file for each day from the 27th to the 30th. Stopping here matters: with no files the
    // loops below would have nothing to check and would pass.
    ASSERT_EQ(host.written.size(), 4u);

    for (const std::optional<std::int64_t> budget :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(std::stoll(c.budget))}) {
        // The checker and the report are new for each budget, since CheckDays works from what the
        // checker took in from earlier CheckFile calls.
        ScheduleChecker checker(FileSystem::Local());
        checker.SetSpotBudget(budget);
        ScheduleCheckReport report;
        for (const std::string& path : host.written) {
            const std::optional<ScheduleDocument> document = checker.CheckFile(path, report);
            ASSERT_TRUE(document);
            CheckCampaignRules(path, *document, rules, report);
        }
        // Comes after the last file because it is given no paths of its own.
        checker.CheckDays(report);
        EXPECT_TRUE(report.Empty()) << Problems(report);
    }
}

// In the first case the hourly avails at 18:00 and 19:00 are the two that take both ads, 30 + 30 =
// 60 s. In the second the four ads add up to exactly the 90 s budget, one range of hours passes
// midnight, and the group is spelled in two cases.
INSTANTIATE_TEST_SUITE_P(
    Runs, CampaignRulesCheckWrittenWithRulesTest,
    testing::Values(
        // Most avails hold x alone (its group keeps it to one play, y may not play): 30 s of a 60 s
        // budget. Only the two avails in y's hours are full, and are not over the budget for that.
        WrittenCase{"most avails end far below the budget",
                    "3600",
                    "60",
                    {{"x.ts", 30}, {"y.ts", 30}},
                    "x.ts\tgroup=solo\ny.ts\thours=18:00-20:00\n"},
        WrittenCase{"every rule at once",
                    "1800",
                    "90",
                    {{"beer.ts", 30}, {"wine.ts", 25}, {"sale.ts", 20}, {"juice.ts", 15}},
                    "beer.ts\thours=21:00-06:00\tgroup=alcohol\tmax=6\n"
                    "wine.ts\tgroup=Alcohol\tdays=Fri-Sun\n"
                    "sale.ts\tfrom=2026-03-28\tto=2026-03-29\thours=06:00-10:00,16:00-19:00\tmax=5\n"}));

// --- Spots that break their rules, each found on its line ---------------------------------------

struct BreachCase {
    const char* name;
    const char* rules;
    int line;  // of the first spot that breaks them
    // A part of the message, looked for anywhere in it.
    const char* says;
};

void PrintTo(const BreachCase& c, std::ostream* os)
{
    *os << c.name;
}

class CampaignRulesCheckBreachTest : public testing::TestWithParam<BreachCase> {};

// The golden schedule: 2017-12-05, a Tuesday; hourly avails from 06:00 repeat a.ts b.ts, b.ts a.ts,
// c.ts. Its first spot stands on line 6, the second on 7; c.ts's second avail, 11:00, on line 35;
// a.ts's sixteenth play on line 132.
TEST_P(CampaignRulesCheckBreachTest, IsFoundOnTheSpotsLine)
{
    const BreachCase& c = GetParam();
    const ScheduleReadResult read = ScheduleDocumentReader::Read(test::ReadFile(test::kGoldenSchedulePath));
    ASSERT_TRUE(read.ok);
    ScheduleCheckReport report;
    // The file name is only a label here, as the document is already read; it must come back in
    // the problem.
    CheckCampaignRules("day.sch", read.document, Parse(c.rules), report);
    // front() on an empty list would be undefined, so the test must stop here.
    ASSERT_FALSE(report.Empty());
    const ScheduleProblem& first = report.Problems().front();
    EXPECT_EQ(first.rule, ScheduleRule::Campaign);
    EXPECT_EQ(first.file, "day.sch");
    EXPECT_EQ(first.line, c.line);
    EXPECT_NE(first.message.find(c.says), std::string::npos) << first.message;
}

INSTANTIATE_TEST_SUITE_P(
    Golden, CampaignRulesCheckBreachTest,
    testing::Values(
        BreachCase{"a flight that begins the next day", "a.ts\tfrom=2017-12-06", 6,
                   "'a.ts' at 2017-12-05T06:00:00+03:00 breaks line 1 of the campaign rules: its flight "
                   "from=2017-12-06 does not hold the broadcast date 2017-12-05"},
        BreachCase{"a weekday left out", "# b\nb.ts\tdays=Mon,Wed-Sun", 7,
                   "breaks line 2 of the campaign rules: its days=Mon,Wed-Sun do not hold the broadcast date "
                   "2017-12-05, a Tue"},
        BreachCase{"an avail outside the hours", "c.ts\thours=07:00-09:00", 35,
                   "'c.ts' at 2017-12-05T11:00:00+03:00 breaks line 1 of the campaign rules: its "
                   "hours=07:00-09:00 do not hold the avail's start"},
        BreachCase{"one play beyond max", "a.ts\tmax=15", 132,
                   "it is play 16 of the ad in this schedule, beyond its max=15"},
        BreachCase{"two ads of one group in an avail", "a.ts\tgroup=x\nb.ts\tgroup=X", 7,
                   "'a.ts' of its group=X plays before it in this avail"}));

// A rule of any length is quoted by its first hundred bytes: every finding of a year of files
// would otherwise repeat it whole.
TEST(CampaignRulesCheckTest, ALongRuleIsQuotedInPart)
{
    const ScheduleReadResult read = ScheduleDocumentReader::Read(test::ReadFile(test::kGoldenSchedulePath));
    ASSERT_TRUE(read.ok);
    std::string hours;
    // Twelve ranges of 11 characters and eleven commas: 132 + 11 = 143, well past the hundred that
    // are quoted.
    for (int minute = 0; minute < 24; minute += 2)
        hours += (hours.empty() ? "07:" : ",07:") + std::string(minute < 10 ? "0" : "") +
            std::to_string(minute) + "-07:" + std::string(minute + 1 < 10 ? "0" : "") +
            std::to_string(minute + 1);
    ASSERT_EQ(hours.size(), 143u);  // twelve ranges
    const std::string group(150, 'g');
    ScheduleCheckReport report;
    CheckCampaignRules(
        "day.sch", read.document,
        Parse("a.ts\tgroup=" + group + "\nb.ts\tgroup=" + group + "\nc.ts\thours=" + hours + "\n"), report);
    // Matches the end of any finding, so neither the spot named at the start of a message nor the
    // order of the findings matters.
    const auto says = [&](const std::string& text) {
        return std::any_of(report.Problems().begin(), report.Problems().end(),
                           [&](const ScheduleProblem& p) { return p.message.ends_with(text); });
    };
    EXPECT_TRUE(says("'a.ts' of its group=" + std::string(100, 'g') + "... plays before it in this avail"))
        << Problems(report);
    // The hundred bytes count the value without "hours=": eight ranges with their commas make 96,
    // and the "07:1" of the ninth makes 100.
    EXPECT_TRUE(says("its hours=07:00-07:01,07:02-07:03,07:04-07:05,07:06-07:07,07:08-07:09,07:10-07:11,"
                     "07:12-07:13,07:14-07:15,07:1... do not hold the avail's start"))
        << Problems(report);
}

TEST(CampaignRulesCheckTest, ManyBreachesAreCountedAfterTheFirstFew)
{
    const ScheduleReadResult read = ScheduleDocumentReader::Read(test::ReadFile(test::kGoldenSchedulePath));
    ScheduleCheckReport report;
    // The eighth play of c.ts meets max=8 exactly; were it a breach, the total would be 33, not
    // 32.
    CheckCampaignRules("day.sch", read.document, Parse("a.ts\tmax=0\nb.ts\tmax=0\nc.ts\tmax=8\n"), report);
    // a.ts and b.ts play sixteen times each, none allowed; c.ts eight times, all allowed.
    ASSERT_EQ(report.Problems().size(), static_cast<std::size_t>(kFindingsPerRule) + 1) << Problems(report);
    // The breaches of a.ts and b.ts come from two lines of the campaign rules but share one cap
    // and one closing count.
    EXPECT_EQ(report.Problems().back().message, std::to_string(32 - kFindingsPerRule) + " more like these");
}

}  // namespace
}  // namespace quorlin
