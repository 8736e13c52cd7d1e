#include "schedule/LocalTime.h"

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
    // The offset of a moment of this year that is not in summer time. Asking the rules for a
    // moment, rather than reading the C library's global, keeps to the rules in force now.
    tzset();
    const CalendarDate today = ToLocalDateTime(CurrentInstant()).date;
    for (int month = 1; month <= 12; ++month) {
        std::tm fields{};
        if (LocalFields(ToInstant({today.year, month, 15}, {12, 0, 0}), fields) && fields.tm_isdst == 0)
            return static_cast<std::int32_t>(fields.tm_gmtoff);
    }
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
