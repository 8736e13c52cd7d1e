#include "schedule/LocalTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quorlin {
namespace {

bool LocalFields(Instant instant, std::tm& fields)
{
    const std::time_t t = static_cast<std::time_t>(instant);
#ifdef _WIN32
    return localtime_s(&fields, &t) == 0;
#else
    return localtime_r(&t, &fields) != nullptr;
#endif
}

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

}  // namespace

std::int64_t DaysFromCivil(const CalendarDate& date)
{
    // Howard Hinnant's days_from_civil.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month;
    const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CivilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

CalendarDate AddDays(const CalendarDate& date, std::int64_t days)
{
    return CivilFromDays(DaysFromCivil(date) + days);
}

LocalDateTime ToLocalDateTime(Instant instant)
{
    std::tm fields{};
    if (!LocalFields(instant, fields))
        return FromSecondsOfDayCount(instant);  // beyond what the C library converts: UTC fields
    return {{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday},
            {fields.tm_hour, fields.tm_min, fields.tm_sec}};
}

Instant ToInstant(const CalendarDate& date, const TimeOfDay& time)
{
    std::tm fields{};
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;
    return static_cast<Instant>(std::mktime(&fields));
}

Instant FirstInstantAtOrAfter(const CalendarDate& date, const TimeOfDay& time)
{
    const std::int64_t wanted = LocalSeconds({date, time});
    const auto offsetAt = [](Instant t) { return LocalSeconds(ToLocalDateTime(t)) - t; };
    // No zone is more than a day off UTC, so the offsets a day either side are the ones in force
    // before and after any change near the wanted time (a zone changes its offset at most once in
    // two days).
    const std::int64_t before = offsetAt(wanted - kSecondsPerDay);
    const std::int64_t after = offsetAt(wanted + kSecondsPerDay);
    // The earlier offset first: its instant is the earlier occurrence of a repeated time.
    if (const Instant t = wanted - before; offsetAt(t) == before)
        return t;
    if (const Instant t = wanted - after; offsetAt(t) == after)
        return t;
    if (after <= before)
        return ToInstant(date, time);  // more than one change near the time: as the library says
    // The clock jumps over the wanted time: the first instant whose clock has passed it lies
    // between the two readings, where the clock is before it at low and at or past it at high.
    Instant low = wanted - after;
    Instant high = wanted - before;
    while (high - low > 1) {
        const Instant middle = low + (high - low) / 2;
        (middle + offsetAt(middle) >= wanted ? high : low) = middle;
    }
    return high;
}

Instant CurrentInstant()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int32_t LocalStandardOffset()
{
#ifdef _WIN32
    _tzset();
    long westOfUtc = 0;
    _get_timezone(&westOfUtc);
    return static_cast<std::int32_t>(-westOfUtc);
#else
    // The smaller of this year's offsets in mid-January and mid-July: summer time is always the
    // later clock, in either hemisphere. The summer-time flag cannot be trusted for this: Dublin's
    // rules call summer (+01:00) standard and winter the exception, yet its standard time, as
    // Windows and every operator know it, is GMT.
    tzset();
    const CalendarDate today = ToLocalDateTime(CurrentInstant()).date;
    std::tm january{};
    std::tm july{};
    if (LocalFields(ToInstant({today.year, 1, 15}, {12, 0, 0}), january) &&
        LocalFields(ToInstant({today.year, 7, 15}, {12, 0, 0}), july))
        return static_cast<std::int32_t>(std::min(january.tm_gmtoff, july.tm_gmtoff));
    return static_cast<std::int32_t>(-timezone);
#endif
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
    if (LocalSeconds(ToLocalDateTime(probe)) - probe == offset) {
        m_from = instant;
        m_until = probe;
        m_offset = offset;
    } else {
        m_from = m_until = 0;
    }
    return local;
}

}  // namespace quorlin
