#include "schedule/DayOffsetTimes.h"

namespace quorlin {

DayOffsetTimes TimesForDayOffset(int dayOffset)
{
    // An offset from a hand-edited store may lie beyond a day: only its hour of the day counts.
    const int hour = ((dayOffset % 24) + 24) % 24;
    return {{hour, 0, 0}, {(hour + 23) % 24, 59, 59}};
}

}  // namespace quorlin
