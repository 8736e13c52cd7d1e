#pragma once

#include "clock/LocalTime.h"
#include "schedule/ScheduleDocument.h"
#include "schedule/ScheduleValueText.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace quorlin {

// Inserts a day (anything with a date and a zone) into days kept in date order, then zone order;
// a day equal to one already there goes after it.
template<typename Day> void InsertInDayOrder(std::vector<Day>& days, Day day)
{
    const auto later = [](const Day& a, const Day& b) {
        const std::int64_t dayA = DaysFromCivil(a.date);
        const std::int64_t dayB = DaysFromCivil(b.date);
        return dayA != dayB ? dayA < dayB : a.zone < b.zone;
    };
    // Days mostly come in order: the end is the place to look first.
    const auto at = days.empty() || !later(day, days.back())
        ? days.end()
        : std::upper_bound(days.begin(), days.end(), day, later);
    days.insert(at, std::move(day));
}

// The date of the day a schedule document holds: its broadcastDate, else the date its begDateTime
// reads on; the default date when neither reads. An order of plays is kept by the broadcastDate
// only.
struct DocumentDate {
    CalendarDate date;
    bool isBroadcastDate = false;
};

inline DocumentDate DateOfDocument(const ScheduleNode& root)
{
    if (const auto date = ParseBroadcastDate(root.Value("broadcastDate")))
        return {*date, true};
    if (const auto begin = ParseIsoDateTime(root.Value("begDateTime")))
        return {begin->local.date, false};
    return {};
}

}  // namespace quorlin
