#pragma once

#include "clock/LocalTime.h"

#include <vector>

namespace quorlin {

// The instants at which the machine's local clock reads the given date and time, earliest first:
// one on most days, two in the hour that repeats when summer time ends, none in the hour skipped
// when it begins. A schedule holds clock texts only, so this is how its times are compared.
std::vector<Instant> InstantsOfLocalTime(const LocalDateTime& local);

}  // namespace quorlin
