/*
 * Converts between offsets in seconds east of UTC, suffix texts and rows of the time-zone list.
 * Lookups scan the constant table from its first row, so the earliest match wins, and no state is
 * kept between calls.
 */
#include "schedule/TimeZoneTable.h"

#include <cstdlib>

namespace quorlin {

int FindNearestTimeZone(std::int32_t offset)
{
    int result = 0;
    // The strict comparison settles ties and the limit: 1800 is equally far from "Z" and "+01:00"
    // and keeps "Z", while 54000 is exactly 3600 from "+14:00" and falls back to row 0.
    std::int64_t best = 3600;
    for (int row = 0; row < static_cast<int>(TimeZoneTable.size()); ++row) {
        const std::int64_t distance =
            std::llabs(static_cast<std::int64_t>(TimeZoneTable[row].offset) - offset);
        if (distance < best) {
            best = distance;
            result = row;
        }
    }
    return result;
}

std::optional<int> FindTimeZoneByLabel(std::string_view label)
{
    for (int row = 0; row < static_cast<int>(TimeZoneTable.size()); ++row) {
        if (TimeZoneTable[row].label == label)
            return row;
    }
    return std::nullopt;
}

std::string_view TimeZoneListLabel(int row)
{
    // kClockOffsetRow equals the table's size, so it must never be used as an index.
    if (IsTimeZoneRow(row))
        return TimeZoneTable[static_cast<std::size_t>(row)].label;
    return row == kClockOffsetRow ? kClockOffsetLabel : std::string_view();
}

std::string OffsetSuffix(std::int32_t offset)
{
    for (const TimeZoneEntry& row : TimeZoneTable) {
        if (row.offset == offset)
            return std::string(row.label);
    }
    // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(offset));
    const auto hours = static_cast<int>(magnitude / 3600);
    // For -9000 the magnitude gives 2 hours and 150 % 60 = 30 minutes, hence "-02:30".
    const auto minutes = static_cast<int>(magnitude / 60 % 60);
    std::string text(1, offset < 0 ? '-' : '+');
    text += static_cast<char>('0' + hours / 10 % 10);
    text += static_cast<char>('0' + hours % 10);
    text += ':';
    text += static_cast<char>('0' + minutes / 10);
    text += static_cast<char>('0' + minutes % 10);
    return text;
}

std::optional<std::int32_t> ParseOffsetSuffix(std::string_view suffix)
{
    if (suffix == "Z")
        return 0;
    // Does no bounds check: the size test below must come before every call.
    const auto digit = [&](std::size_t at) { return suffix[at] >= '0' && suffix[at] <= '9'; };
    if (suffix.size() != 6 || (suffix[0] != '+' && suffix[0] != '-') || !digit(1) || !digit(2) ||
        suffix[3] != ':' || !digit(4) || !digit(5))
        return std::nullopt;
    const int hours = (suffix[1] - '0') * 10 + (suffix[2] - '0');
    const int minutes = (suffix[4] - '0') * 10 + (suffix[5] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    const std::int32_t offset = hours * 3600 + minutes * 60;
    return suffix[0] == '-' ? -offset : offset;
}

}  // namespace quorlin
