#include "campaign/CampaignRules.h"

#include "campaign/AdRulesText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlin {
namespace {

AdRules WithHours(const std::string& hours)
{
    AdRules rules;
    EXPECT_EQ(ParseAdRulesFields("hours=" + hours, rules), "") << hours;
    return rules;
}

TimeOfDay At(int hour, int minute, int second = 0)
{
    return {hour, minute, second};
}

// An entry answers for its hours in one look; it must answer as its rules do for every second of
// the day, whatever ranges they give, and the worked times below show where each boundary lies.
TEST(CampaignRulesTest, AnEntryAllowsTheClockTimesItsHoursHold)
{
    const struct {
        const char* hours;
        std::vector<std::pair<TimeOfDay, bool>> worked;
    } cases[] = {
        // Minutes count, not only hours: 09:29:59 lies before the start, 10:14:59 before the end.
        {"09:30-10:15",
         {{At(9, 29, 59), false}, {At(9, 30), true}, {At(10, 14, 59), true}, {At(10, 15), false}}},
        // Past midnight, and the ranges after the first still count.
        {"21:00-06:00,12:00-12:01",
         {{At(20, 59, 59), false},
          {At(23, 0), true},
          {At(5, 59, 59), true},
          {At(6, 0), false},
          {At(12, 0, 30), true},
          {At(12, 1), false}}},
        // An end equal to its start is the whole day; 24:00 ends a range at midnight.
        {"06:00-06:00", {{At(0, 0), true}, {At(5, 59, 59), true}, {At(6, 0), true}, {At(23, 59, 59), true}}},
        {"22:30-24:00",
         {{At(22, 29, 59), false}, {At(22, 30), true}, {At(23, 59, 59), true}, {At(0, 0), false}}},
        // Ranges that together cover the day, then more of them.
        {"00:00-12:00,12:00-24:00,03:00-04:00",
         {{At(0, 0), true}, {At(12, 0), true}, {At(23, 59, 59), true}}},
    };
    for (const auto& c : cases) {
        CampaignRules rules;
        ASSERT_TRUE(rules.Add("a.ts", WithHours(c.hours), 1));
        const CampaignRules::Entry& entry = *rules.Find("a.ts");
        for (const auto& [time, allowed] : c.worked) {
            EXPECT_EQ(entry.AllowsClock(time), allowed)
                << c.hours << " at " << time.hour << ":" << time.minute << ":" << time.second;
        }
        for (int second = 0; second < 24 * 3600; ++second) {
            const TimeOfDay time = At(second / 3600, second / 60 % 60, second % 60);
            ASSERT_EQ(entry.AllowsClock(time), entry.rules.AllowsClock(time))
                << c.hours << " at second " << second;
        }
    }
    CampaignRules rules;
    ASSERT_TRUE(rules.Add("any.ts", AdRules(), 1));
    EXPECT_TRUE(rules.Find("any.ts")->AllowsClock(At(3, 17, 5)));  // no hours: any time
}

// Groups are numbered as their ads are added, a name in another ASCII case being the same group.
TEST(CampaignRulesTest, GroupsAreNumberedOnceWhateverTheirAsciiCase)
{
    const std::vector<std::pair<std::string, std::string>> ads = {
        {"beer.ts", "Alcohol"},      {"cake.ts", "sweets"}, {"wine.ts", "alcohol"},
        {"gin.ts", "ALCOHOL"},       {"water.ts", ""},      {"\xC3\xA4.ts", "\xC3\xA4"},
        {"\xC3\x84.ts", "\xC3\x84"},  // not ASCII: two groups
    };
    CampaignRules rules;
    int line = 0;
    for (const auto& [ad, group] : ads) {
        AdRules adRules;
        adRules.group = group;
        ASSERT_TRUE(rules.Add(ad, adRules, ++line));
    }
    const std::vector<int> expected = {0, 1, 0, 0, -1, 2, 3};
    for (std::size_t i = 0; i < ads.size(); ++i)
        EXPECT_EQ(rules.Find(ads[i].first)->group, expected[i]) << ads[i].first;
    EXPECT_EQ(rules.GroupCount(), 4u);
    // A second line for an ad changes nothing, its group included.
    AdRules other;
    other.group = "new";
    EXPECT_FALSE(rules.Add("beer.ts", other, 9));
    EXPECT_EQ(rules.GroupCount(), 4u);
}

}  // namespace
}  // namespace quorlin
