#pragma once

#include "clock/LocalTime.h"

namespace quorlin {

// The day offsets, in hours, that a user can choose (the window's list, the command line), and the
// one a new installation starts with.
inline constexpr int kFirstDayOffset = 0;
inline constexpr int kLastDayOffset = 10;
inline constexpr int kDefaultDayOffset = 6;

constexpr bool IsChoosableDayOffset(int hours)
{
    return hours >= kFirstDayOffset && hours <= kLastDayOffset;
}

// The From and To times of every broadcast day for a day offset in hours: the day begins at
// offset:00:00 and ends one second before the next one begins. These are clock times, so they are
// the same on the days the clock changes for summer time.
struct DayOffsetTimes {
    TimeOfDay from;
    TimeOfDay to;
};

DayOffsetTimes TimesForDayOffset(int dayOffset);

}  // namespace quorlin
