#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorlin {

struct TimeZoneEntry {
    std::string_view label;  // the suffix shown in the list and appended to every date-time
    std::int32_t offset;  // seconds east of UTC; only used to find the default row
};

// The rows of the time-zone list, in list order; a row number is what TimeOffsetIndex stores.
inline constexpr std::array<TimeZoneEntry, 39> TimeZoneTable{{
    {"-12:00", -43200}, {"-11:00", -39600}, {"-10:00", -36000}, {"-09:30", -34200}, {"-09:00", -32400},
    {"-08:00", -28800}, {"-07:00", -25200}, {"-06:00", -21600}, {"-05:00", -18000}, {"-04:00", -14400},
    {"-03:30", -12600}, {"-03:00", -10800}, {"-02:00", -7200},  {"-01:00", -3600},  {"Z", 0},
    {"+01:00", 3600},   {"+02:00", 7200},   {"+03:00", 10800},  {"+03:30", 12600},  {"+04:00", 14400},
    {"+04:30", 16200},  {"+05:00", 18000},  {"+05:30", 19800},  {"+05:45", 20700},  {"+06:00", 21600},
    {"+06:30", 23400},  {"+07:00", 25200},  {"+08:00", 28800},  {"+08:30", 30600},  {"+08:45", 31500},
    {"+09:00", 32400},  {"+09:30", 34200},  {"+10:00", 36000},  {"+10:30", 37800},  {"+11:00", 39600},
    {"+12:00", 43200},  {"+12:45", 45900},  {"+13:00", 46800},  {"+14:00", 50400},
}};

// The first row strictly less than an hour from the offset and nearer than every earlier row;
// row 0 when no row is that near.
int FindNearestTimeZone(std::int32_t offset);

// The row whose label is exactly the given text.
std::optional<int> FindTimeZoneByLabel(std::string_view label);

inline bool IsTimeZoneRow(int row)
{
    return row >= 0 && row < static_cast<int>(TimeZoneTable.size());
}

}  // namespace quorlin
