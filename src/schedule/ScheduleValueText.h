#pragma once

#include "schedule/LocalTime.h"

#include <cstdint>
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
// zeros ("0" itself allowed).
std::optional<std::int64_t> ParseDecimal(std::string_view text);

// The seconds of an adId such as "30sec" (a signed 32-bit count).
std::optional<std::int32_t> ParseAdIdSeconds(std::string_view text);

// "YYYY-MM-DD", for people.
std::string DateText(const CalendarDate& date);

}  // namespace quorlin
