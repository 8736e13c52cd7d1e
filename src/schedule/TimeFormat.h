#pragma once

#include "clock/LocalTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlin {

// "YYYY-MM-DDThh:mm:ss" in local time, followed by the suffix unchanged.
std::string FormatIsoDateTime(Instant instant, std::string_view suffix);

// "YYYYMMDD" of the local date.
std::string FormatBroadcastDate(Instant instant);

// "hhmmssff": hours (whole days dropped), minutes, seconds and frames (always 00). Negative
// counts give negative fields, each printed with its sign: -5 gives "0000-500".
std::string FormatDuration(std::int64_t seconds);

// The same texts appended to a buffer, for writers that format many of them.
void AppendIsoDateTime(std::string& out, const LocalDateTime& local, std::string_view suffix);
void AppendBroadcastDate(std::string& out, const CalendarDate& date);
void AppendDuration(std::string& out, std::int64_t seconds);

// A decimal number zero-padded to a width the way printf's "%0*d" pads it: a minus sign counts
// towards the width ("-005" for -5 in width 4).
void AppendPadded(std::string& out, std::int64_t value, int width);

}  // namespace quorlin
