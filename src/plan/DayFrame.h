#pragma once

#include "clock/LocalTime.h"

namespace quorlin {

// One broadcast day: avails start at or after start and strictly before end.
struct DayFrame {
    Instant start = 0;
    Instant end = 0;
    friend bool operator==(const DayFrame&, const DayFrame&) = default;
};

// The frame of one broadcast date. The day starts at the first instant at which the local clock
// on its date reads From or later, and ends one second before the first instant at which the
// clock reads one second past To or later, on the next date when To comes before From (From equal
// to To gives an empty day). With the day offset's times (To one second before From) each day
// therefore ends one second before the next date starts, in every time zone: on the date the
// clock skips From the day starts as it jumps, on the date it shows From twice it starts at the
// first occurrence, and a day that holds a change is 23 or 25 hours long, less one second. On
// every other day both ends are plain local clock times.
DayFrame MakeDayFrame(const CalendarDate& date, const TimeOfDay& from, const TimeOfDay& to);

}  // namespace quorlin
