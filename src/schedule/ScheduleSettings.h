#pragma once

#include <cstdint>
#include <string>

namespace quorlin {

// The eight values that persist between runs. The settings store owns their defaults.
struct ScheduleSettings {
    std::int32_t Period = 10;          // seconds between avail starts
    std::int32_t SpotDuration = 10;    // seconds of spots one avail may hold
    std::int32_t TimeOffsetIndex = -1; // row of TimeZoneTable; negative: none chosen yet
    std::int32_t DayOffset = 6;        // hours, 0 to 10
    std::string ZoneID;                // four hexadecimal digits, checked only when generating
    std::string MediaPath;             // media folder followed by "*.ts"
    std::string SchedulePath;          // full path of the current schedule file
    std::string IP;                    // dotted IPv4 address of the ad insertion system

    friend bool operator==(const ScheduleSettings&, const ScheduleSettings&) = default;
};

}  // namespace quorlin
