#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace quorlin {

// A point in time: seconds since 1970-01-01 00:00:00 UTC.
using Instant = std::int64_t;

inline constexpr Instant kSecondsPerDay = 86400;

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;  // 1 to 31
    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

struct LocalDateTime {
    CalendarDate date;
    TimeOfDay time;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Local calendar fields by the machine's time-zone rules, summer time included.
LocalDateTime ToLocalDateTime(Instant instant);

// The instant of a local date and time; the local rules decide whether summer time applies.
Instant ToInstant(const CalendarDate& date, const TimeOfDay& time);

// The first instant at which the local clock reads the given date and time or later. Where the
// clock skips that time (the change to summer time), it is the instant the clock jumps past it;
// where the clock shows it twice (the change back), its first occurrence. Unlike ToInstant, which
// moves a skipped time forward by the size of the jump, it never lands after a later local time.
Instant FirstInstantAtOrAfter(const CalendarDate& date, const TimeOfDay& time);

// The local clock's reading as one count of seconds, as if the clock were UTC's: differences of
// two readings are clock differences, and reading minus instant is the offset in force.
std::int64_t LocalSeconds(const LocalDateTime& local);
LocalDateTime FromSecondsOfDayCount(std::int64_t localSeconds);
// The local clock's offset from UTC in force at the instant, in seconds east, summer time included.
std::int64_t ClockOffsetAt(Instant instant);

// Day counts of the proleptic Gregorian calendar, day 0 being 1970-01-01.
std::int64_t DaysFromCivil(const CalendarDate& date);
CalendarDate CivilFromDays(std::int64_t days);
CalendarDate AddDays(const CalendarDate& date, std::int64_t days);

// "YYYY-MM-DD", for people.
std::string DateText(const CalendarDate& date);
// "hh:mm:ss", as a schedule writes a clock time.
std::string TimeText(const TimeOfDay& time);

Instant CurrentInstant();

// The machine's standard-time offset from UTC in seconds east, never the summer-time one.
std::int32_t LocalStandardOffset();

#ifdef _WIN32
// On Windows local time follows the system's time zone. Tests pin another one here by its key
// name (as under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Time Zones, such as
// "W. Europe Standard Time"), since a process cannot change its zone as TZ does elsewhere; an
// empty name goes back to the system's. False when there is no such zone. Not thread-safe: set it
// before any other thread converts times.
bool UseWindowsTimeZone(const std::wstring& keyName);
#endif

// ToLocalDateTime for runs of nearby instants, as a schedule day asks for: it remembers the
// offset to UTC over the hour around the last instant it had to look up, and converts inside it
// by arithmetic. Results are the same as ToLocalDateTime's.
class LocalTimeCache {
public:
    LocalDateTime Convert(Instant instant);

private:
    Instant m_from = 0;
    Instant m_until = 0;  // the offset holds for m_from <= t < m_until
    std::int64_t m_offset = 0;
};

}  // namespace quorlin
