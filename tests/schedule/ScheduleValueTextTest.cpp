#include "schedule/ScheduleValueText.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

// Dates of the Gregorian calendar, by its leap-year rule: every fourth year, but not a century
// unless it divides by 400.
TEST(ScheduleValueTextTest, TakesRealDatesOnly)
{
    struct Case {
        const char* broadcastDate;
        bool real;
    };
    for (const Case& c : {Case{"20160229", true}, Case{"20170229", false}, Case{"19000229", false},
                          Case{"20000229", true}, Case{"20180431", false}, Case{"20181231", true},
                          Case{"20181301", false}, Case{"20180100", false}, Case{"00000229", true}}) {
        EXPECT_EQ(ParseBroadcastDate(c.broadcastDate).has_value(), c.real) << c.broadcastDate;
        const std::string text =
            std::string(c.broadcastDate).insert(6, "-").insert(4, "-") + "T23:59:59+03:00";
        const auto dateTime = ParseIsoDateTime(text);
        ASSERT_EQ(dateTime.has_value(), c.real) << text;
        if (c.real) {
            EXPECT_EQ(dateTime->suffix, "+03:00");
        }
    }
}

}  // namespace
}  // namespace quorlin
