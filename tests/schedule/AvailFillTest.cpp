#include "schedule/AvailFill.h"

#include "campaign/CampaignRulesFile.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "support/FakeGenerationHost.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::TempDir;

// A small run with campaign rules, and the spots each day must hold, worked out by hand from the
// fill: rows are tried in rotation from the avail's leading row, a row is taken when it fits and
// its rules let it play, and an avail ends at its budget or after ten passes.
struct RulesRun {
    const char* name;
    const char* zone;
    CalendarDate first;
    CalendarDate last;
    int dayOffset;
    std::optional<std::pair<TimeOfDay, TimeOfDay>>
        fromTo;  // the first day's From and To when not the offset's
    const char* period;
    const char* budget;
    std::vector<AdEntry> ads;
    const char* rules;  // media.rules
    std::vector<std::string> days;  // "date hh:mm ad,ad | hh:mm ad ..." per day
};

void PrintTo(const RulesRun& c, std::ostream* os)
{
    *os << c.name;
}

// The bytes of each day written.
std::vector<std::string> Generate(const RulesRun& c, const CampaignRules& rules)
{
    const test::TimeZoneScope zone(c.zone);
    TempDir dir;
    GenerationRequest request;
    request.zoneId = "0295";
    request.periodText = c.period;
    request.spotBudgetText = c.budget;
    request.firstDate = c.first;
    request.lastDate = c.last;
    const DayOffsetTimes times = TimesForDayOffset(c.dayOffset);
    request.fromTime = c.fromTo ? c.fromTo->first : times.from;
    request.toTime = c.fromTo ? c.fromTo->second : times.to;
    request.dayOffset = c.dayOffset;
    request.zoneIndex = 14;
    request.ads = c.ads;
    request.rules = rules;
    request.firstPath = BuildScheduleFileName(dir / "x.sch", c.first, request.zoneId, "VORN", 1);
    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});

    std::vector<std::string> files;
    for (const std::string& path : host.written)
        files.push_back(test::ReadFile(path));
    return files;
}

// Each day as "broadcastDate hh:mm spot,spot | hh:mm ...".
std::vector<std::string> Summaries(const std::vector<std::string>& files)
{
    std::vector<std::string> days;
    for (const std::string& bytes : files) {
        const ScheduleReadResult read = ScheduleDocumentReader::Read(bytes);
        EXPECT_TRUE(read.ok);
        std::string day(read.document.root.Value("broadcastDate"));
        const char* separator = " ";
        read.document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
            day += separator + std::string(avail.node.Value("availStart").substr(11, 5)) + " ";
            separator = " | ";
            const char* comma = "";
            for (const ScheduleSpot& spot : avail.spots) {
                day += comma + std::string(spot.node.Value("spotId"));
                comma = ",";
            }
        });
        days.push_back(day);
    }
    return days;
}

class AvailFillRulesRunTest : public testing::TestWithParam<RulesRun> {};

TEST_P(AvailFillRulesRunTest, PlaysWhatTheRulesAllow)
{
    const RulesRun& c = GetParam();
    const CampaignRulesFile file(c.rules);
    ASSERT_FALSE(file.Error()) << file.Error()->what;
    EXPECT_EQ(Summaries(Generate(c, file.Rules())), c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AvailFillRulesRunTest,
    testing::Values(
        // Days from 00:00 to 11:59:59 (the To of every day), two avails each.
        RulesRun{"a flight that ends in the middle of the run",
                 "UTC",
                 {2026, 3, 1},
                 {2026, 3, 3},
                 0,
                 std::pair{TimeOfDay{0, 0, 0}, TimeOfDay{11, 59, 59}},
                 "21600",
                 "60",
                 {{"a", 30}, {"b", 30}},
                 "b\tto=2026-03-02\n",
                 {"20260301 00:00 a,b | 06:00 b,a", "20260302 00:00 a,b | 06:00 b,a",
                  "20260303 00:00 a,a | 06:00 a,a"}},
        // 2026-03-06 is a Friday. An avail at 02:00 belongs to the broadcast day that began at 06:00
        // the day before: Friday's plays a, Sunday's (on Monday's calendar date) does not.
        RulesRun{"weekdays across a weekend",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 9},
                 6,
                 std::nullopt,
                 "14400",
                 "60",
                 {{"a", 30}, {"b", 30}},
                 "a\tdays=Mon-Fri\n",
                 {"20260306 06:00 a,b | 10:00 b,a | 14:00 a,b | 18:00 b,a | 22:00 a,b | 02:00 b,a",
                  "20260307 06:00 b,b | 10:00 b,b | 14:00 b,b | 18:00 b,b | 22:00 b,b | 02:00 b,b",
                  "20260308 06:00 b,b | 10:00 b,b | 14:00 b,b | 18:00 b,b | 22:00 b,b | 02:00 b,b",
                  "20260309 06:00 a,b | 10:00 b,a | 14:00 a,b | 18:00 b,a | 22:00 a,b | 02:00 b,a"}},
        // Night hours from 21:00 to 06:00 in a day from 06:00: the avail at 06:00 is outside (the end
        // is excluded), those at 21:00, 00:00 and 03:00 inside.
        RulesRun{"hours across midnight in a day from 06:00",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 6},
                 6,
                 std::nullopt,
                 "10800",
                 "60",
                 {{"beer", 30}, {"juice", 30}},
                 "beer\thours=21:00-06:00\n",
                 {"20260306 06:00 juice,juice | 09:00 juice,juice | 12:00 juice,juice | 15:00 juice,juice | "
                  "18:00 juice,juice | 21:00 juice,beer | 00:00 beer,juice | 03:00 juice,beer"}},
        // The clock skips from 02:00 to 03:00: the third avail starts at 03:00 by the clock, two hours
        // after the day began, and the hours are the clock's.
        RulesRun{"hours on the day summer time begins",
                 "Europe/Berlin",
                 {2026, 3, 29},
                 {2026, 3, 29},
                 0,
                 std::pair{TimeOfDay{0, 0, 0}, TimeOfDay{4, 59, 59}},
                 "3600",
                 "30",
                 {{"x", 30}, {"y", 30}},
                 "x\thours=03:00-04:00\n",
                 {"20260329 00:00 y | 01:00 y | 03:00 x | 04:00 y"}},
        // The clock shows 02:00 twice: both avails lie within the hours.
        RulesRun{"hours on the day summer time ends",
                 "Europe/Berlin",
                 {2026, 10, 25},
                 {2026, 10, 25},
                 0,
                 std::pair{TimeOfDay{0, 0, 0}, TimeOfDay{3, 59, 59}},
                 "3600",
                 "60",
                 {{"x", 30}, {"y", 30}},
                 "x\thours=02:00-03:00\n",
                 {"20261025 00:00 y,y | 01:00 y,y | 02:00 x,y | 02:00 y,x | 03:00 y,y"}},
        RulesRun{"max reached, and counted afresh the next day",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 7},
                 0,
                 std::nullopt,
                 "21600",
                 "60",
                 {{"a", 20}, {"b", 20}},
                 "a\tmax=3\n",
                 {"20260306 00:00 a,b,a | 06:00 b,a,b | 12:00 b,b,b | 18:00 b,b,b",
                  "20260307 00:00 a,b,a | 06:00 b,a,b | 12:00 b,b,b | 18:00 b,b,b"}},
        RulesRun{"two ads of one group, its name in either case",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 6},
                 0,
                 std::pair{TimeOfDay{0, 0, 0}, TimeOfDay{11, 59, 59}},
                 "21600",
                 "60",
                 {{"beer", 20}, {"wine", 20}, {"juice", 20}},
                 "beer\tgroup=alcohol\nwine\tgroup=Alcohol\n",
                 {"20260306 00:00 beer,juice,juice | 06:00 wine,juice,juice"}},
        RulesRun{"one ad alone in a group, with a budget that fits it twice",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 6},
                 0,
                 std::pair{TimeOfDay{0, 0, 0}, TimeOfDay{11, 59, 59}},
                 "21600",
                 "60",
                 {{"solo", 30}},
                 "solo\tgroup=solo\n",
                 {"20260306 00:00 solo | 06:00 solo"}},
        // Friday: beer plays at 00:00 (its hours), its group keeps wine out there; at 12:00 its hours
        // and at 18:00 its max keep it out. Saturday is not one of its days.
        RulesRun{
            "rules together",
            "UTC",
            {2026, 3, 6},
            {2026, 3, 7},
            0,
            std::nullopt,
            "21600",
            "40",
            {{"beer", 20}, {"wine", 20}, {"juice", 20}},
            "# the beer campaign\nbeer\thours=18:00-06:00\tgroup=alcohol\tmax=1\tdays=Fri\tfrom=2026-03-01\n"
            "wine\tgroup=alcohol\nother-list.ts\tmax=0\n",
            {"20260306 00:00 beer,juice | 06:00 wine,juice | 12:00 juice,wine | 18:00 wine,juice",
             "20260307 00:00 wine,juice | 06:00 wine,juice | 12:00 juice,wine | 18:00 wine,juice"}}));

// Rules for ads of other lists, or rules that restrict nothing, write the same bytes as no rules.
TEST(AvailFillTest, RulesThatRestrictNothingHereChangeNoByte)
{
    const RulesRun run{"",
                       "Europe/Moscow",
                       {2017, 12, 5},
                       {2017, 12, 6},
                       6,
                       std::nullopt,
                       "3600",
                       "60",
                       {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}},
                       "",
                       {}};
    const std::vector<std::string> plain = Generate(run, CampaignRules());
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(Generate(run, CampaignRulesFile("b.ts\nd.ts\tmax=0\n").Rules()), plain);
}

}  // namespace
}  // namespace quorlin
