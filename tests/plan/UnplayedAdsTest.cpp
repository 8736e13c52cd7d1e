/*
 * Feeds one-week generation runs to PreviewRun and checks which ads it reports as never playing,
 * and with what reason text. Each table row supplies the ads, budget, period and rules text; the
 * test parses the rules, fills a GenerationRequest from the row and compares the reported ads by
 * position. A separate test checks how UnplayedAdsMessage turns such a list into text.
 */
#include "plan/UnplayedAds.h"

#include "airtime/RunPreview.h"
#include "campaign/CampaignRulesFile.h"
#include "schedule/DayOffsetTimes.h"
#include "support/RecordingMessages.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

// A run of a week from Monday 2026-03-02, hourly avails from 06:00, unless a case says otherwise.
struct UnplayedCase {
    const char* name;
    const char* budget;
    std::vector<AdEntry> ads;
    // One ad per line: its name, then key=value fields, all separated by tabs. An empty text sets
    // no rules.
    const char* rules;
    // In the order the preview must report them, with one entry for an ad listed twice. An empty
    // reason means the ad never plays but no single rule or length explains it.
    std::vector<UnplayedAd> expected;
    // Last and defaulted, so that a case names it only when it needs another period.
    const char* period = "3600";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnplayedCase.
void PrintTo(const UnplayedCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnplayedAdsTest : public testing::TestWithParam<UnplayedCase> {};

TEST_P(UnplayedAdsTest, AreNamedWithThePlainReason)
{
    const UnplayedCase& c = GetParam();
    const test::TimeZoneScope zone("Europe/Berlin");
    GenerationRequest request;
    request.zoneId = "0295";
    request.periodText = c.period;
    request.spotBudgetText = c.budget;
    request.firstDate = {2026, 3, 2};
    request.lastDate = {2026, 3, 8};
    // From, To and dayOffset must all describe the same offset of 6.
    request.fromTime = TimesForDayOffset(6).from;
    request.toTime = TimesForDayOffset(6).to;
    request.dayOffset = 6;
    request.zoneIndex = 14;
    request.ads = c.ads;
    const CampaignRulesFile rules(c.rules);
    ASSERT_FALSE(rules.Error());
    request.rules = AdListRules(rules.Rules());
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    // Holds even when no ad fits the budget: the preview still accepts the run and lists the ads.
    ASSERT_TRUE(preview.accepted);
    // Stops the test on a mismatch, since the loop indexes both lists up to the expected size.
    ASSERT_EQ(preview.unplayed.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(preview.unplayed[i].name, c.expected[i].name);
        EXPECT_EQ(preview.unplayed[i].reason, c.expected[i].reason);
    }
}

// Two cases rest on arithmetic. The run's only Saturday is 2026-03-07, one day after the flight
// ending 2026-03-06. With a period of 28799 s, avails start 0, 28799, 57598 and 86397 s into the
// day, the fourth just inside its 86400 s; 28800 would give three.
INSTANTIATE_TEST_SUITE_P(
    Runs, UnplayedAdsTest,
    testing::Values(
        // The first start's budget with ads as they come: Generate would write empty avails.
        UnplayedCase{"every ad longer than the first start's budget",
                     "10",
                     {{"a.ts", 15}, {"b.ts", 30}},
                     "",
                     {{"a.ts", "longer than the spot budget (15 s, the budget 10 s)"},
                      {"b.ts", "longer than the spot budget (30 s, the budget 10 s)"}}},
        UnplayedCase{"a flight in another year, listed twice",
                     "60",
                     {{"a.ts", 30}, {"sale.ts", 20}, {"sale.ts", 20}},
                     "sale.ts\tfrom=2025-03-01\tto=2025-03-31\n",
                     {{"sale.ts",
                       "its campaign rules give the flight from=2025-03-01 to=2025-03-31, outside the "
                       "run's dates 2026-03-02 to 2026-03-08"}}},
        UnplayedCase{"weekdays that the flight leaves out",
                     "60",
                     {{"a.ts", 30}, {"sat.ts", 20}},
                     "sat.ts\tdays=Sat\tto=2026-03-06\n",
                     {{"sat.ts",
                       "its campaign rules give days=Sat, and no date of the run within its flight is "
                       "such a day"}}},
        // The avails start on the hour: none lies within 10:15 to 10:45.
        UnplayedCase{"hours in which no avail starts",
                     "60",
                     {{"a.ts", 30}, {"brief.ts", 20}},
                     "brief.ts\thours=10:15-10:45\n",
                     {{"brief.ts",
                       "its campaign rules give hours=10:15-10:45, and no avail of the run starts "
                       "within them on a day it may play"}}},
        UnplayedCase{"max of 0",
                     "60",
                     {{"a.ts", 30}, {"off.ts", 20}},
                     "off.ts\tmax=0\tgroup=g\n",
                     {{"off.ts", "its campaign rules say max=0"}}},
        // Four avails a day (at the longest period), each led by one of the first four ads, which fills
        // it: b.ts never gets a try, for no plain reason.
        UnplayedCase{"no plain reason",
                     "30",
                     {{"a.ts", 30}, {"a2.ts", 30}, {"a3.ts", 30}, {"a4.ts", 30}, {"b.ts", 30}},
                     "b.ts\tdays=Mon-Fri\n",
                     {{"b.ts", ""}},
                     "28799"},
        UnplayedCase{
            "every ad plays", "60", {{"a.ts", 30}, {"night.ts", 30}}, "night.ts\thours=22:00-02:00\n", {}}));

TEST(UnplayedAdsMessageTest, NamesEachAdOnItsLine)
{
    EXPECT_EQ(UnplayedAdsMessage({}), "");
    // An ad without a reason gets its quoted name alone, with no colon, and no line break follows
    // the last ad.
    EXPECT_EQ(
        UnplayedAdsMessage({{"a.ts", "longer than the spot budget (15 s, the budget 10 s)"}, {"b.ts", ""}}),
        "These ads never play in the whole run:\n'a.ts': longer than the spot budget (15 s, the budget "
        "10 s)\n'b.ts'");
}

}  // namespace
}  // namespace quorlin
