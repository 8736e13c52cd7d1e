/*
 * Answers whether an ad's campaign rules admit an avail, by its broadcast date and by its clock
 * start. AllowsDate builds on InFlight and WeekdayIndex, while AllowsClock stands apart; neither
 * applies max or group.
 */
#include "campaign/AdRules.h"

#include <algorithm>

namespace quorlin {

int WeekdayIndex(const CalendarDate& date)
{
    // Day 0, 1970-01-01, was a Thursday (index 3).
    const std::int64_t days = DaysFromCivil(date) + 3;
    // A C++ remainder takes the dividend's sign: 1969-12-28 is day -4 and gives -1, which the
    // added 7 turns into 6, Sunday.
    return static_cast<int>(((days % kDaysPerWeek) + kDaysPerWeek) % kDaysPerWeek);
}

bool AdRules::RestrictsAnything() const
{
    return from || to || days != kEveryDay || !hours.empty() || max || !group.empty();
}

bool AdRules::InFlight(const CalendarDate& broadcastDate) const
{
    const std::int64_t day = DaysFromCivil(broadcastDate);
    return (!from || DaysFromCivil(*from) <= day) && (!to || day <= DaysFromCivil(*to));
}

bool AdRules::AllowsDate(const CalendarDate& broadcastDate) const
{
    return InFlight(broadcastDate) && (days >> WeekdayIndex(broadcastDate) & 1) != 0;
}

bool AdRules::AllowsClock(const TimeOfDay& time) const
{
    if (hours.empty())
        return true;
    // Seconds count: 09:59:59 lies before an end of 10:00, 10:00:00 does not.
    const int second = time.hour * 3600 + time.minute * 60 + time.second;
    return std::any_of(hours.begin(), hours.end(), [second](const ClockRange& range) {
        const int start = range.start * 60;
        const int end = range.end * 60;
        // 22:00 meets 21:00-06:00 through its start, 05:00 through its end; equal ends admit every
        // second.
        return end > start ? second >= start && second < end : second >= start || second < end;
    });
}

std::string GroupKey(const std::string& group)
{
    std::string key = group;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace quorlin
