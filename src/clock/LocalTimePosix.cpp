// Local time by the C library's time-zone rules (the TZ variable or the system's zone).
#include "clock/LocalTime.h"

#include <algorithm>
#include <ctime>

namespace quorlin {
namespace {

bool LocalFields(Instant instant, std::tm& fields)
{
    const std::time_t t = static_cast<std::time_t>(instant);
    return localtime_r(&t, &fields) != nullptr;
}

}  // namespace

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

std::int32_t LocalStandardOffset()
{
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
}

}  // namespace quorlin
