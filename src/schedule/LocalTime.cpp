#include "schedule/LocalTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace quorlin {
namespace {

#ifndef _WIN32
bool LocalFields(Instant instant, std::tm& fields)
{
    const std::time_t t = static_cast<std::time_t>(instant);
    return localtime_r(&t, &fields) != nullptr;
}
#endif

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

#ifdef _WIN32
// On Windows local time follows the system's time zone through the time-zone API, with the
// rules of each year (dynamic daylight saving). The C runtime is not asked: it parses a TZ
// variable of its own, knows no summer-time rules for names like Europe/Berlin, and would let
// an environment variable silently move the times in a schedule.

// FILETIME counts 100-nanosecond steps from 1601-01-01 00:00:00 UTC.
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10000000;

bool ToSystemTime(Instant instant, SYSTEMTIME& utc)
{
    // SYSTEMTIME holds the years 1601 to 30827.
    if (instant < -kSecondsFrom1601To1970 || instant > std::int64_t{900000000000})
        return false;
    const auto ticks = static_cast<std::uint64_t>((instant + kSecondsFrom1601To1970) * kTicksPerSecond);
    FILETIME fileTime{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    return FileTimeToSystemTime(&fileTime, &utc) != FALSE;
}

struct PinnedZone {
    bool pinned = false;
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
};

PinnedZone& Pinned()
{
    static PinnedZone pinned;
    return pinned;
}

bool CurrentZone(DYNAMIC_TIME_ZONE_INFORMATION& zone)
{
    if (Pinned().pinned) {
        zone = Pinned().zone;
        return true;
    }
    return GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
}

// The zone's rules of one year, then the conversion by them. (SystemTimeToTzSpecificLocalTimeEx
// does both in one call, but Wine does not have it.)
bool ConvertByRulesOf(const DYNAMIC_TIME_ZONE_INFORMATION& zone, WORD year, const SYSTEMTIME& utc,
                      SYSTEMTIME& fields)
{
    TIME_ZONE_INFORMATION rules{};
    return GetTimeZoneInformationForYear(year, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone), &rules) &&
        SystemTimeToTzSpecificLocalTime(&rules, &utc, &fields);
}

bool WindowsLocalTime(Instant instant, LocalDateTime& local)
{
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    SYSTEMTIME utc{};
    SYSTEMTIME fields{};
    if (!CurrentZone(zone) || !ToSystemTime(instant, utc) || !ConvertByRulesOf(zone, utc.wYear, utc, fields))
        return false;
    // Around New Year the local year may differ from UTC's; the local year's rules decide.
    if (fields.wYear != utc.wYear && !ConvertByRulesOf(zone, fields.wYear, utc, fields))
        return false;
    local = {{fields.wYear, fields.wMonth, fields.wDay}, {fields.wHour, fields.wMinute, fields.wSecond}};
    return true;
}
#endif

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
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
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
#ifdef _WIN32
    LocalDateTime local;
    if (!WindowsLocalTime(instant, local))
        return FromSecondsOfDayCount(instant);  // beyond what the system converts: UTC fields
    return local;
#else
    std::tm fields{};
    if (!LocalFields(instant, fields))
        return FromSecondsOfDayCount(instant);  // beyond what the C library converts: UTC fields
    return {{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday},
            {fields.tm_hour, fields.tm_min, fields.tm_sec}};
#endif
}

Instant ToInstant(const CalendarDate& date, const TimeOfDay& time)
{
#ifdef _WIN32
    // The offsets a day before and a day after bracket any change of offset near this local
    // time. A time that exists once takes its own offset. A time repeated by a change back is
    // taken the first time, and one skipped by a change forward where the change ends (02:30 on
    // the Berlin spring day is 03:30 summer time): the earliest instant at which the clock shows
    // this time or later, so a day that starts there loses no hour to the day before.
    const std::int64_t localSeconds = LocalSeconds({date, time});
    const auto offsetAt = [](Instant instant) { return LocalSeconds(ToLocalDateTime(instant)) - instant; };
    const Instant early = localSeconds - offsetAt(localSeconds - kSecondsPerDay);
    const Instant late = localSeconds - offsetAt(localSeconds + kSecondsPerDay);
    const bool earlyHolds = offsetAt(early) == localSeconds - early;
    const bool lateHolds = offsetAt(late) == localSeconds - late;
    if (earlyHolds || lateHolds) {
        if (earlyHolds && lateHolds)
            return early < late ? early : late;
        return earlyHolds ? early : late;
    }
    return early > late ? early : late;
#else
    std::tm fields{};
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;
    return static_cast<Instant>(std::mktime(&fields));
#endif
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
    // The zone's bias for this year (a zone may have moved its standard time), without the
    // daylight bias. Bias counts minutes west of UTC.
    DYNAMIC_TIME_ZONE_INFORMATION dynamic{};
    if (!CurrentZone(dynamic))
        return 0;
    TIME_ZONE_INFORMATION zone{};
    SYSTEMTIME now{};
    GetSystemTime(&now);
    if (!GetTimeZoneInformationForYear(now.wYear, &dynamic, &zone))
        return static_cast<std::int32_t>(-(dynamic.Bias + dynamic.StandardBias) * 60);
    return static_cast<std::int32_t>(-(zone.Bias + zone.StandardBias) * 60);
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

#ifdef _WIN32
bool UseWindowsTimeZone(const std::wstring& keyName)
{
    if (keyName.empty()) {
        Pinned().pinned = false;
        return true;
    }
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    for (DWORD index = 0; EnumDynamicTimeZoneInformation(index, &zone) == ERROR_SUCCESS; ++index) {
        if (keyName == zone.TimeZoneKeyName) {
            Pinned() = {true, zone};
            return true;
        }
    }
    return false;
}
#endif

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
