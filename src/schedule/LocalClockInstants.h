#pragma once

#include "clock/LocalTime.h"

#include <string_view>
#include <vector>

namespace quorlin {

// The instants at which the machine's local clock reads the given date and time, earliest first:
// one on most days, two in the hour that repeats when summer time ends, none in the hour skipped
// when it begins. A schedule holds clock texts only, so this is how its times are compared.
std::vector<Instant> InstantsOfLocalTime(const LocalDateTime& local);

// The same for a schedule's date-time text, whatever its zone suffix says; none when the text is
// not a date-time.
std::vector<Instant> InstantsOfClockText(std::string_view text);

}  // namespace quorlin
