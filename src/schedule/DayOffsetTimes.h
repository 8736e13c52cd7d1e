#pragma once

#include "schedule/LocalTime.h"

namespace quorlin {

// The From and To times of every broadcast day for a day offset in hours: the day begins at
// offset:00:00 and ends one second before the next one begins. These are clock times, so they are
// the same on the days the clock changes for summer time.
struct DayOffsetTimes {
    TimeOfDay from;
    TimeOfDay to;
};

DayOffsetTimes TimesForDayOffset(int dayOffset);

}  // namespace quorlin
