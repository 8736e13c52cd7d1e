#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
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

// The last row of the time-zone list, after the table's: the clock's own offset. Each date-time
// then carries the offset the local clock is at in that instant (+02:00 in summer, +01:00 in
// winter in Berlin), so a reader that honours the offset gets the instant meant. No offset finds
// it (FindNearestTimeZone looks at the table alone): it is only ever chosen by a person.
inline constexpr int kClockOffsetRow = static_cast<int>(TimeZoneTable.size());
// Its label in the list, on the command line and in the receipt.
inline constexpr std::string_view kClockOffsetLabel = "local";

// A row of the list: one of the table's, or the clock's own offset.
inline bool IsTimeZoneListRow(int row)
{
    return IsTimeZoneRow(row) || row == kClockOffsetRow;
}

// The label of a row of the list (empty for none).
std::string_view TimeZoneListLabel(int row);

// The suffix of an offset of the clock, in seconds east of UTC: the table's label where a row has
// that offset ("Z" for UTC, the one form the list has for it), else a sign, hours and minutes
// ("-02:30", Newfoundland's summer time). Seconds of an offset are dropped: no zone has had any
// since 1972.
std::string OffsetSuffix(std::int32_t offset);

// The offset a suffix states: "Z", or a sign, two digits of hours up to 23, a colon and two
// digits of minutes up to 59.
std::optional<std::int32_t> ParseOffsetSuffix(std::string_view suffix);

}  // namespace quorlin
