/*
 * Looks up rows of the time-zone list by scanning it from the top.
 */
#include "schedule/TimeZoneTable.h"

#include <cstdlib>

namespace quorlin {

int FindNearestTimeZone(std::int32_t offset)
{
    int result = 0;
    std::int64_t best = 3600;
    for (int row = 0; row < static_cast<int>(TimeZoneTable.size()); ++row) {
        // Widened to 64 bits so that the subtraction cannot overflow.
        const std::int64_t distance =
            std::llabs(static_cast<std::int64_t>(TimeZoneTable[row].offset) - offset);
        // Strict, so a tie keeps the earlier row: 1800 lies between "Z" and "+01:00" and gives
        // "Z".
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

}  // namespace quorlin
