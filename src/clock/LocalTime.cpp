#include "clock/LocalTime.h"

#include <chrono>
#include <cstdio>

namespace quorlin {

LocalDateTime FromSecondsOfDayCount(std::int64_t localSeconds)
{
    std::int64_t days = localSeconds / kSecondsPerDay;
    std::int64_t rest = localSeconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const int secondOfDay = static_cast<int>(rest);
    return {CivilFromDays(days), {secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60}};
}

std::int64_t LocalSeconds(const LocalDateTime& local)
{
    return DaysFromCivil(local.date) * kSecondsPerDay + std::int64_t{local.time.hour} * 3600 +
        std::int64_t{local.time.minute} * 60 + local.time.second;
}

std::int64_t ClockOffsetAt(Instant instant)
{
    return LocalSeconds(ToLocalDateTime(instant)) - instant;
}

std::int64_t DaysFromCivil(const CalendarDate& date)
{
    using namespace std::chrono;
    // A day past the month's end counts on into the next month, as the day-of-year arithmetic
    // this replaces did.
    const sys_days first = year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)}, day{1}};
    return first.time_since_epoch().count() + (date.day - 1);
}

CalendarDate CivilFromDays(std::int64_t days)
{
    using namespace std::chrono;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::string DateText(const CalendarDate& date)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string TimeText(const TimeOfDay& time)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

CalendarDate AddDays(const CalendarDate& date, std::int64_t days)
{
    return CivilFromDays(DaysFromCivil(date) + days);
}

Instant FirstInstantAtOrAfter(const CalendarDate& date, const TimeOfDay& time)
{
    const std::int64_t wanted = LocalSeconds({date, time});
    // No zone is more than a day off UTC, so the offsets a day either side are the ones in force
    // before and after any change near the wanted time (a zone changes its offset at most once in
    // two days).
    const std::int64_t before = ClockOffsetAt(wanted - kSecondsPerDay);
    const std::int64_t after = ClockOffsetAt(wanted + kSecondsPerDay);
    // The earlier offset first: its instant is the earlier occurrence of a repeated time.
    if (const Instant t = wanted - before; ClockOffsetAt(t) == before)
        return t;
    if (const Instant t = wanted - after; ClockOffsetAt(t) == after)
        return t;
    if (after <= before)
        return ToInstant(date, time);  // more than one change near the time: as the library says
    // The clock jumps over the wanted time: the first instant whose clock has passed it lies
    // between the two readings, where the clock is before it at low and at or past it at high.
    Instant low = wanted - after;
    Instant high = wanted - before;
    while (high - low > 1) {
        const Instant middle = low + (high - low) / 2;
        (middle + ClockOffsetAt(middle) >= wanted ? high : low) = middle;
    }
    return high;
}

Instant CurrentInstant()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime LocalTimeCache::Convert(Instant instant)
{
    if (instant >= m_from && instant < m_until)
        return FromSecondsOfDayCount(instant + m_offset);

    const LocalDateTime local = ToLocalDateTime(instant);
    const std::int64_t offset = LocalSeconds(local) - instant;
    // The offset is taken to hold for the coming hour when it is the same at both ends: no
    // time-zone rule changes the offset and changes it back within an hour.
    const Instant probe = instant + 3600;
    if (ClockOffsetAt(probe) == offset) {
        m_from = instant;
        m_until = probe;
        m_offset = offset;
    } else {
        m_from = m_until = 0;
    }
    return local;
}

}  // namespace quorlin
