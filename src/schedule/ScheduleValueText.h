#pragma once

#include "schedule/LocalTime.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quorlin {

// The value texts of a schedule document read back, the inverse of the formats the writer uses.
// Each parser takes exactly the form the writer gives and nothing looser.

struct IsoDateTimeText {
    LocalDateTime local;
    std::string suffix;  // everything after the seconds, such as "+03:00" or "Z"
};

// "YYYY-MM-DDThh:mm:ss" of a real calendar date and clock time, followed by any suffix.
std::optional<IsoDateTimeText> ParseIsoDateTime(std::string_view text);

// "YYYYMMDD" of a real calendar date.
std::optional<CalendarDate> ParseBroadcastDate(std::string_view text);

// A decimal integer as the writer prints one: an optional minus sign and digits without leading
// zeros ("0" itself allowed). Inline: a schedule has several on every line.
inline std::optional<std::int64_t> ParseDecimal(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    const std::size_t digits = static_cast<std::size_t>(end - at);
    if (digits == 0 || digits > 18 || (*at == '0' && (digits > 1 || negative)))
        return std::nullopt;
    std::int64_t value = 0;
    for (; at != end; ++at) {
        const auto digit = static_cast<unsigned>(*at) - '0';
        if (digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The seconds of an adId such as "30sec" (a signed 32-bit count).
inline std::optional<std::int32_t> ParseAdIdSeconds(std::string_view text)
{
    const std::size_t n = text.size();
    if (n < 3 || text[n - 3] != 's' || text[n - 2] != 'e' || text[n - 1] != 'c')
        return std::nullopt;
    const auto value = ParseDecimal(text.substr(0, n - 3));
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// "YYYY-MM-DD", for people.
std::string DateText(const CalendarDate& date);

}  // namespace quorlin
