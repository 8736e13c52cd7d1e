/*
 * Answers whether an ad may play on a date or at a clock time, and how many plays are ordered for
 * a date. Dates are turned into day counts, so flights, weekdays and shares of a total are plain
 * integer arithmetic, with CountWeekdays supplying the counts that OrderOfDay divides by.
 */
#include "campaign/AdRules.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quorlin {
namespace {

constexpr std::array<std::string_view, kDaysPerWeek> kDayNames{"Mon", "Tue", "Wed", "Thu",
                                                               "Fri", "Sat", "Sun"};

// The dates from first to last (day counts, both included) whose weekday is in the mask.
std::int64_t CountWeekdays(std::int64_t first, std::int64_t last, std::uint8_t days)
{
    if (last < first)
        return 0;
    const std::int64_t count = last - first + 1;
    // Each whole week holds every weekday of the mask once; the loop tests the days left over. Ten
    // days from a Wednesday with Monday to Friday set give 5 for the week, then 3 for Wednesday to
    // Friday, so 8.
    std::int64_t found = count / kDaysPerWeek * std::popcount(static_cast<unsigned>(days));
    const int firstWeekday = WeekdayIndex(CivilFromDays(first));
    for (std::int64_t r = 0; r < count % kDaysPerWeek; ++r)
        found += days >> ((firstWeekday + r) % kDaysPerWeek) & 1;
    return found;
}

}  // namespace

int WeekdayIndex(const CalendarDate& date)
{
    // Day 0, 1970-01-01, was a Thursday (index 3).
    const std::int64_t days = DaysFromCivil(date) + 3;
    // The second modulo keeps dates before 1970 in range: 1969-12-28 gives -1, which becomes 6,
    // Sunday.
    return static_cast<int>(((days % kDaysPerWeek) + kDaysPerWeek) % kDaysPerWeek);
}

std::string_view DayName(int weekday)
{
    return kDayNames[static_cast<std::size_t>(weekday)];
}

bool AdRules::RestrictsAnything() const
{
    return from || to || days != kEveryDay || !hours.empty() || max || daily || total || apart ||
        !group.empty();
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
        // For 21:00-06:00, 02:00 is second 7200, which passes as it lies before 21600.
        return end > start ? second >= start && second < end : second >= start || second < end;
    });
}

std::int64_t AdRules::FlightDays() const
{
    if (!from || !to)
        return 0;
    return CountWeekdays(DaysFromCivil(*from), DaysFromCivil(*to), days);
}

std::optional<std::int64_t> AdRules::OrderOfDay(const CalendarDate& broadcastDate) const
{
    if (!IsOrdered())
        return std::nullopt;
    if (!AllowsDate(broadcastDate))
        return 0;
    // With both orders set, daily wins and total is not looked at.
    if (daily)
        return *daily;
    const std::int64_t m = FlightDays();
    // Also catches a total without both flight ends, so the division and the use of from below
    // have what they need.
    if (m <= 0)
        return 0;
    const std::int64_t k = CountWeekdays(DaysFromCivil(*from), DaysFromCivil(broadcastDate), days);
    // In 128 bits: a total and a flight of thousands of days would overflow a product of 64.
    const auto share = [&](std::int64_t upTo) {
        return static_cast<std::int64_t>(static_cast<__int128>(*total) * upTo / m);
    };
    // The differences of running floors add up to exactly the total: 10 plays over 4 days give 2,
    // 3, 2, 3.
    return share(k) - share(k - 1);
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
