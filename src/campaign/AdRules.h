#pragma once

#include "clock/LocalTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// "Mon" to "Sun", by WeekdayIndex: the names media.rules, the window and every message use.
std::string_view DayName(int weekday);

// The longest gap apart= can ask for, in minutes: a whole day.
inline constexpr int kLongestApart = kMinutesPerDay;

// When one ad may play, and how often it must: the campaign rules of its line in media.rules.
// What a rule leaves out restricts nothing, so default rules let the ad play in every avail. Each
// key's meaning is said once, in RuleKeys.cpp; the predicates here are what the planner, the checker
// and the notices ask of them.
struct AdRules {
    std::optional<CalendarDate> from;  // the first broadcast date of the flight
    std::optional<CalendarDate> to;  // its last, included
    std::uint8_t days = kEveryDay;  // the weekdays of the broadcast date
    std::vector<ClockRange> hours;  // the clock times of the avail's start; none: any time
    std::optional<std::int64_t> max;  // plays in one schedule document, at most
    std::optional<std::int64_t> daily;  // ordered: plays on every day the flight and weekdays allow
    std::optional<std::int64_t> total;  // ordered: plays over the flight, shared over its days
    std::optional<int> apart;  // minutes at least between two plays' avail starts in one day
    std::string group;  // no two ads of one group (ASCII case ignored) in one avail; empty: none

    bool RestrictsAnything() const;
    // Whether a broadcast date lies in the flight, its ends included.
    bool InFlight(const CalendarDate& broadcastDate) const;
    // The flight and the weekday of a broadcast date.
    bool AllowsDate(const CalendarDate& broadcastDate) const;
    // The clock time of an avail's start.
    bool AllowsClock(const TimeOfDay& time) const;
    // A play after this many plays of the ad that day (max).
    bool AllowsPlayAfter(std::int64_t playsToday) const { return !max || playsToday < *max; }
    // A play this many seconds after (or before) another play of the ad that day (apart).
    bool AllowsGap(std::int64_t seconds) const { return !apart || seconds >= std::int64_t{*apart} * 60; }

    // Whether the ad has an order (daily or total): it then plays exactly the plays placed for
    // it, never in the rotation.
    bool IsOrdered() const { return daily || total; }
    // The plays ordered for a broadcast date: daily= on every date the flight and weekdays allow,
    // total= shared over the flight's allowed dates in order (the k-th of m gets
    // floor(N*k/m) - floor(N*(k-1)/m)), 0 on any other date; none without an order. It depends on
    // the rules alone, never on the run's dates.
    std::optional<std::int64_t> OrderOfDay(const CalendarDate& broadcastDate) const;
    // The dates from `from` to `to` on the weekdays allowed; 0 without both ends.
    std::int64_t FlightDays() const;

    friend bool operator==(const AdRules&, const AdRules&) = default;
};

// The group as groups are compared: ASCII letters in lower case, everything else as it stands.
std::string GroupKey(const std::string& group);

}  // namespace quorlin
