// Local time by the system's time zone through the time-zone API.
#include "clock/LocalTime.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace quorlin {
namespace {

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
}  // namespace

LocalDateTime ToLocalDateTime(Instant instant)
{
    LocalDateTime local;
    if (!WindowsLocalTime(instant, local))
        return FromSecondsOfDayCount(instant);  // beyond what the system converts: UTC fields
    return local;
}

Instant ToInstant(const CalendarDate& date, const TimeOfDay& time)
{
    // The offsets a day before and a day after bracket any change of offset near this local
    // time. A time that exists once takes its own offset. A time repeated by a change back is
    // taken the first time, and one skipped by a change forward where the change ends (02:30 on
    // the Berlin spring day is 03:30 summer time): the earliest instant at which the clock shows
    // this time or later, so a day that starts there loses no hour to the day before.
    const std::int64_t localSeconds = LocalSeconds({date, time});
    const Instant early = localSeconds - ClockOffsetAt(localSeconds - kSecondsPerDay);
    const Instant late = localSeconds - ClockOffsetAt(localSeconds + kSecondsPerDay);
    const bool earlyHolds = ClockOffsetAt(early) == localSeconds - early;
    const bool lateHolds = ClockOffsetAt(late) == localSeconds - late;
    if (earlyHolds || lateHolds) {
        if (earlyHolds && lateHolds)
            return early < late ? early : late;
        return earlyHolds ? early : late;
    }
    return early > late ? early : late;
}

std::int32_t LocalStandardOffset()
{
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
}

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

}  // namespace quorlin
