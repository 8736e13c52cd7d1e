#pragma once

#include "clock/LocalTime.h"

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

}  // namespace quorlin
