#include "plan/AvailFill.h"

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
    std::vector<std::string> shortfalls = {};  // as the run's notices say them
};

void PrintTo(const RulesRun& c, std::ostream* os)
{
    *os << c.name;
}

// The bytes of each day written; the run's shortfalls, when asked for.
std::vector<std::string> Generate(const RulesRun& c, const CampaignRules& rules,
                                  std::vector<std::string>* shortfalls = nullptr)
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
    request.rules = AdListRules(rules);
    request.firstPath = BuildScheduleFileName(dir / "x.sch", c.first, request.zoneId, "VORN", 1);
    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    EXPECT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});
    if (shortfalls && host.receipt) {
        for (const Notice& notice : host.receipt->NoticesOf(NoticeKind::Shortfall))
            shortfalls->push_back(notice.text);
    }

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
    std::vector<std::string> shortfalls;
    EXPECT_EQ(Summaries(Generate(c, file.Rules(), &shortfalls)), c.days);
    EXPECT_EQ(shortfalls, c.shortfalls);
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
        // A range that ends where it starts is the whole day: beer plays wherever it would without
        // rules, at the day's first avail (06:00, the range's own start) and its last alike.
        RulesRun{"hours that end where they start",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 6},
                 6,
                 std::nullopt,
                 "10800",
                 "60",
                 {{"beer", 30}, {"juice", 30}},
                 "beer\thours=06:00-06:00\n",
                 {"20260306 06:00 beer,juice | 09:00 juice,beer | 12:00 beer,juice | 15:00 juice,beer | "
                  "18:00 beer,juice | 21:00 juice,beer | 00:00 beer,juice | 03:00 juice,beer"}},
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
             "20260307 00:00 wine,juice | 06:00 wine,juice | 12:00 juice,wine | 18:00 wine,juice"}},
        // --- Orders, each worked out by hand: the i-th of N plays aims at A[floor((2i+1)a / 2N)] of
        // the a avails its rules allow; ordered spots come first, the rotation fills what is left,
        // and an ordered ad never plays in the rotation.
        // 8 avails, 4 plays: aims at A[1], A[3], A[5], A[7].
        RulesRun{
            "an order spread evenly with room everywhere",
            "UTC",
            {2026, 3, 1},
            {2026, 3, 1},
            0,
            std::nullopt,
            "10800",
            "20",
            {{"o", 10}, {"r", 10}},
            "o\tdaily=4\n",
            {"20260301 00:00 r,r | 03:00 o,r | 06:00 r,r | 09:00 o,r | 12:00 r,r | 15:00 o,r | 18:00 r,r | "
             "21:00 o,r"}},
        // Both aim at 12:00 (A[2] of 4); x, the first row, takes it whole, y the avail one earlier.
        RulesRun{"two orders aiming at one full avail",
                 "UTC",
                 {2026, 3, 1},
                 {2026, 3, 1},
                 0,
                 std::nullopt,
                 "21600",
                 "30",
                 {{"x", 30}, {"y", 30}, {"r", 10}},
                 "x\tdaily=1\ny\tdaily=1\n",
                 {"20260301 00:00 r,r,r | 06:00 y | 12:00 x | 18:00 r,r,r"}},
        // Both aim at 12:00 again, but y's hours leave it two avails for its play and x four: y,
        // with fewer avails per play, comes first though x is the first row.
        RulesRun{"two orders aiming at one full avail, the narrower first",
                 "UTC",
                 {2026, 3, 1},
                 {2026, 3, 1},
                 0,
                 std::nullopt,
                 "21600",
                 "30",
                 {{"x", 30}, {"y", 30}, {"r", 10}},
                 "x\tdaily=1\ny\tdaily=1\thours=06:00-18:00\n",
                 {"20260301 00:00 r,r,r | 06:00 x | 12:00 y | 18:00 r,r,r"}},
        // 06:00 and 09:00 are its only avails: the third play finds none.
        RulesRun{
            "an order larger than its daypart allows",
            "UTC",
            {2026, 3, 1},
            {2026, 3, 1},
            0,
            std::nullopt,
            "10800",
            "20",
            {{"o", 10}, {"r", 10}},
            "o\tdaily=3\thours=06:00-12:00\n",
            {"20260301 00:00 r,r | 03:00 r,r | 06:00 o,r | 09:00 o,r | 12:00 r,r | 15:00 r,r | 18:00 r,r | "
             "21:00 r,r"},
            {"'o' on 2026-03-01: 2 of the 3 plays ordered were placed; its flight, weekdays and hours allow "
             "only 2 avails that day."}},
        // Aims at 03:00, 12:00 and 18:00; 12:00 is too close to 03:00, 15:00 is not; nothing ten hours
        // from both 03:00 and 15:00 is left for the third.
        RulesRun{
            "apart too wide for the order",
            "UTC",
            {2026, 3, 1},
            {2026, 3, 1},
            0,
            std::nullopt,
            "10800",
            "20",
            {{"o", 10}, {"r", 10}},
            "o\tdaily=3\tapart=10:00\n",
            {"20260301 00:00 r,r | 03:00 o,r | 06:00 r,r | 09:00 r,r | 12:00 r,r | 15:00 o,r | 18:00 r,r | "
             "21:00 r,r"},
            {"'o' on 2026-03-01: 2 of the 3 plays ordered were placed; its apart=10:00 leaves room for only "
             "2 "
             "plays that day."}},
        // total=6 over 1 to 4 March: the days get 1, 2, 1 and 2 plays, whatever run writes them.
        RulesRun{"a total over a run that covers half its flight",
                 "UTC",
                 {2026, 3, 1},
                 {2026, 3, 2},
                 0,
                 std::nullopt,
                 "21600",
                 "20",
                 {{"o", 10}, {"r", 10}},
                 "o\ttotal=6\tfrom=2026-03-01\tto=2026-03-04\n",
                 {"20260301 00:00 r,r | 06:00 r,r | 12:00 o,r | 18:00 r,r",
                  "20260302 00:00 r,r | 06:00 o,r | 12:00 r,r | 18:00 o,r"}},
        RulesRun{"the same total over a run that covers the other half",
                 "UTC",
                 {2026, 3, 3},
                 {2026, 3, 4},
                 0,
                 std::nullopt,
                 "21600",
                 "20",
                 {{"o", 10}, {"r", 10}},
                 "o\ttotal=6\tfrom=2026-03-01\tto=2026-03-04\n",
                 {"20260303 00:00 r,r | 06:00 r,r | 12:00 o,r | 18:00 r,r",
                  "20260304 00:00 r,r | 06:00 o,r | 12:00 r,r | 18:00 o,r"}},
        // The clock goes back from 03:00 to 02:00: the hours hold 02:00, 02:30, 02:00 and 02:30 again.
        // The two plays aim at the two 02:30s, an hour apart by the clock's instants though their
        // texts read the same.
        RulesRun{
            "an order on the day summer time ends",
            "Europe/Berlin",
            {2026, 10, 25},
            {2026, 10, 25},
            0,
            std::pair{TimeOfDay{0, 0, 0}, TimeOfDay{3, 59, 59}},
            "1800",
            "20",
            {{"o", 10}, {"r", 10}},
            "o\tdaily=2\tapart=1:00\thours=02:00-03:00\n",
            {"20261025 00:00 r,r | 00:30 r,r | 01:00 r,r | 01:30 r,r | 02:00 r,r | 02:30 o,r | 02:00 r,r | "
             "02:30 o,r | 03:00 r,r | 03:30 r,r"}},
        // a takes the * line's hours; d's line of its own, empty, replaces it whole, and so does b's,
        // which does not take the hours beside its max.
        RulesRun{"the * line beside ads' own lines",
                 "UTC",
                 {2026, 3, 6},
                 {2026, 3, 6},
                 0,
                 std::nullopt,
                 "21600",
                 "40",
                 {{"a", 20}, {"d", 20}, {"b", 20}},
                 "*\thours=00:00-06:00\nb\tmax=1\nd\n",
                 {"20260306 00:00 a,d | 06:00 d,b | 12:00 d,d | 18:00 d,d"}},
        // At 18:00 the rotation reaches t1, but t2 has waited longer since its last play.
        RulesRun{"two members of a group taking turns",
                 "UTC",
                 {2026, 3, 1},
                 {2026, 3, 1},
                 0,
                 std::nullopt,
                 "21600",
                 "60",
                 {{"t1", 30}, {"t2", 30}, {"x", 30}},
                 "t1\tgroup=telco\nt2\tgroup=telco\n",
                 {"20260301 00:00 t1,x | 06:00 t2,x | 12:00 x,t1 | 18:00 t2,x"}},
        // beer's plays aim at 06:00 and 18:00; there its group keeps wine out of the rotation.
        RulesRun{"an ordered ad in a group beside a rotation member of the group",
                 "UTC",
                 {2026, 3, 1},
                 {2026, 3, 1},
                 0,
                 std::nullopt,
                 "21600",
                 "40",
                 {{"beer", 20}, {"wine", 20}, {"juice", 20}},
                 "beer\tdaily=2\tgroup=alcohol\nwine\tgroup=alcohol\n",
                 {"20260301 00:00 wine,juice | 06:00 beer,juice | 12:00 juice,wine | 18:00 beer,juice"}},
        // Plays are placed in the order of their aims' instants: y's aim at 12:00, full by then,
        // comes before x's at 18:00, so y takes 18:00 and x's fourth play finds no room left.
        // daily=0 keeps z off the air.
        RulesRun{
            "an order whose avails are all full",
            "UTC",
            {2026, 3, 1},
            {2026, 3, 1},
            0,
            std::nullopt,
            "21600",
            "30",
            {{"x", 30}, {"y", 30}, {"z", 10}},
            "x\tdaily=4\ny\tdaily=1\nz\tdaily=0\n",
            {"20260301 00:00 x | 06:00 x | 12:00 x | 18:00 y"},
            {"'x' on 2026-03-01: 3 of the 4 plays ordered were placed; the avails it may take were full."}}));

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
