#pragma once

#include <cstdint>
#include <string>

namespace quorlin {

// The eight values that persist between runs. The settings store owns their defaults.
struct ScheduleSettings {
    std::int32_t Period = 0;  // seconds between avail starts
    std::int32_t SpotDuration = 0;  // seconds of spots one avail may hold
    std::int32_t TimeOffsetIndex = -1;  // row of TimeZoneTable; negative: none chosen yet
    std::int32_t DayOffset = 0;  // hours; a front end offers kFirstDayOffset to kLastDayOffset
    std::string ZoneID;  // four hexadecimal digits, checked only when generating
    std::string MediaPath;  // media folder followed by "*.ts"
    std::string SchedulePath;  // full path of the current schedule file
    std::string IP;  // dotted IPv4 address of the ad insertion system

    friend bool operator==(const ScheduleSettings&, const ScheduleSettings&) = default;
};

// The least period and spot budget, in seconds, that a schedule may have.
inline constexpr std::int32_t kMinimumSeconds = 10;

// What the main window starts with from stored values: a period and a spot budget of at least
// 10 seconds, and, when no time-zone row has been chosen yet, the row nearest the machine's
// standard-time offset.
void RaiseToMinimumSeconds(ScheduleSettings& settings);
void ChooseDefaultTimeZone(ScheduleSettings& settings);

}  // namespace quorlin
