#include "plan/DayFrame.h"

#include <algorithm>

namespace quorlin {

DayFrame MakeDayFrame(const CalendarDate& date, const TimeOfDay& from, const TimeOfDay& to)
{
    // Both ends come from the first instant the clock reaches a time, never from adding 86,400
    // seconds nor from the library's guess for a time the clock skips or shows twice: those put a
    // day's end inside the next day (one avail on a spring change day) or drop a repeated hour.
    const auto secondOfDay = [](const TimeOfDay& t) { return t.hour * 3600 + t.minute * 60 + t.second; };
    const Instant start = FirstInstantAtOrAfter(date, from);
    if (secondOfDay(to) == secondOfDay(from))
        return {start, start};
    CalendarDate endDate = secondOfDay(to) < secondOfDay(from) ? AddDays(date, 1) : date;
    TimeOfDay afterEnd = to;
    if (++afterEnd.second == 60) {
        afterEnd.second = 0;
        if (++afterEnd.minute == 60) {
            afterEnd.minute = 0;
            if (++afterEnd.hour == 24) {
                afterEnd.hour = 0;
                endDate = AddDays(endDate, 1);
            }
        }
    }
    // A From and To that the clock skips both leave nothing of the day.
    return {start, std::max(start, FirstInstantAtOrAfter(endDate, afterEnd) - 1)};
}

}  // namespace quorlin
