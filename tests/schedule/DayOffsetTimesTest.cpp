/*
 * Pins the from and to times that TimesForDayOffset gives for an hour offset, including offsets
 * outside 0 to 23.
 */
#include "schedule/DayOffsetTimes.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

TEST(DayOffsetTimesTest, ADayRunsFromTheOffsetHourToOneSecondBeforeIt)
{
    EXPECT_EQ(TimesForDayOffset(0).from, (TimeOfDay{0, 0, 0}));
    EXPECT_EQ(TimesForDayOffset(0).to, (TimeOfDay{23, 59, 59}));
    EXPECT_EQ(TimesForDayOffset(6).from, (TimeOfDay{6, 0, 0}));
    EXPECT_EQ(TimesForDayOffset(6).to, (TimeOfDay{5, 59, 59}));
    EXPECT_EQ(TimesForDayOffset(10).to, (TimeOfDay{9, 59, 59}));
    EXPECT_EQ(TimesForDayOffset(30).from, (TimeOfDay{6, 0, 0}));  // only the hour of the day counts
    // A negative offset wraps backwards over midnight to 23; a bare % 24 would leave it at -1.
    EXPECT_EQ(TimesForDayOffset(-1).from, (TimeOfDay{23, 0, 0}));
}

}  // namespace
}  // namespace quorlin
