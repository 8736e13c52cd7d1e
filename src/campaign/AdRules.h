#pragma once

#include "clock/LocalTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// A span of clock time within a day in minutes from midnight: start included, end excluded. An end
// at or before its start runs past midnight, so 21:00-06:00 is the night and 06:00-06:00 the whole
// day.
struct ClockRange {
    int start = 0;  // 0 to 1439
    int end = 0;  // 0 to 1440 (24:00)
    friend bool operator==(const ClockRange&, const ClockRange&) = default;
};

inline constexpr int kMinutesPerDay = 24 * 60;

// Weekdays as bits of a mask, Monday the lowest.
inline constexpr int kDaysPerWeek = 7;
inline constexpr std::uint8_t kEveryDay = 0x7F;

// 0 for Monday to 6 for Sunday.
int WeekdayIndex(const CalendarDate& date);

// When one ad may play: the campaign rules of its line in media.rules. What a rule leaves out
// restricts nothing, so default rules let the ad play in every avail.
struct AdRules {
    std::optional<CalendarDate> from;  // the first broadcast date of the flight
    std::optional<CalendarDate> to;  // its last, included
    std::uint8_t days = kEveryDay;  // the weekdays of the broadcast date
    std::vector<ClockRange> hours;  // the clock times of the avail's start; none: any time
    std::optional<std::int64_t> max;  // plays in one schedule document
    std::string group;  // no two ads of one group (ASCII case ignored) in one avail; empty: none

    bool RestrictsAnything() const;
    // Whether a broadcast date lies in the flight, its ends included.
    bool InFlight(const CalendarDate& broadcastDate) const;
    // The flight and the weekday of a broadcast date.
    bool AllowsDate(const CalendarDate& broadcastDate) const;
    // The clock time of an avail's start.
    bool AllowsClock(const TimeOfDay& time) const;

    friend bool operator==(const AdRules&, const AdRules&) = default;
};

// The group as groups are compared: ASCII letters in lower case, everything else as it stands.
std::string GroupKey(const std::string& group);

}  // namespace quorlin
