#include "campaign/AdRules.h"

#include "campaign/AdRulesText.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

AdRules Parsed(const char* fields)
{
    AdRules rules;
    const std::string what = ParseAdRulesFields(fields, rules);
    EXPECT_EQ(what, "") << fields;
    return rules;
}

// total=7 over the ten weekdays of 2 to 13 March 2026 (Monday to Friday twice), worked out by
// hand: the k-th weekday gets floor(7k/10) - floor(7(k-1)/10). Weekends and days outside the
// flight get none, and the shares add up to the total.
TEST(AdRulesTest, ATotalIsSharedOverTheFlightsDaysInDateOrder)
{
    const AdRules rules = Parsed("total=7\tfrom=2026-03-02\tto=2026-03-13\tdays=Mon-Fri");
    EXPECT_EQ(rules.FlightDays(), 10);
    const std::vector<std::pair<int, std::int64_t>> expected{{1, 0},  {2, 0},  {3, 1},  {4, 1},  {5, 0},
                                                             {6, 1},  {7, 0},  {8, 0},  {9, 1},  {10, 0},
                                                             {11, 1}, {12, 1}, {13, 1}, {14, 0}, {31, 0}};
    std::int64_t sum = 0;
    for (const auto& [day, plays] : expected) {
        EXPECT_EQ(rules.OrderOfDay({2026, 3, day}), plays) << "March " << day;
        sum += plays;
    }
    EXPECT_EQ(sum, 7);
    // An order a day plays on every day the flight and weekdays allow, and on no other.
    const AdRules daily = Parsed("daily=4\tdays=Sat");
    EXPECT_EQ(daily.OrderOfDay({2026, 3, 7}), 4);
    EXPECT_EQ(daily.OrderOfDay({2026, 3, 8}), 0);
    EXPECT_EQ(Parsed("max=3").OrderOfDay({2026, 3, 8}), std::nullopt);
}

// A total far larger than a day's avails, over a long flight: the product that the share takes is
// past 64 bits, and the shares still add up.
TEST(AdRulesTest, AHugeTotalOverALongFlightAddsUp)
{
    const AdRules rules = Parsed("total=9000000000000000000\tfrom=2000-01-01\tto=2099-12-31");
    std::int64_t sum = 0;
    for (CalendarDate date{2000, 1, 1}; DaysFromCivil(date) <= DaysFromCivil({2099, 12, 31});
         date = AddDays(date, 1))
        sum += *rules.OrderOfDay(date);
    EXPECT_EQ(sum, 9000000000000000000);
}

}  // namespace
}  // namespace quorlin
