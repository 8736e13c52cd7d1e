#pragma once

#include "schedule/ScheduleDocument.h"

#include <cstdint>
#include <optional>

namespace quorlin {

// The spot budget is not written into a schedule, and an avail's spots show only that the budget
// is at least their seconds: an avail ends at the budget, when no ad of the list fits any more,
// when its passes over the list run out, or, under campaign rules, wherever the ads left may not
// play in it, however much of the budget is left. So the budget inferred is the fullest avail's
// seconds, the least budget the whole document agrees with; nothing bounds it from above, and no
// avail can be told to hold more than it.

// The seconds of an avail's spots by their adId; none when an adId cannot be read.
std::optional<std::int64_t> AvailSpotSeconds(const ScheduleAvail& avail);

// None when it cannot be inferred: no spots, an adId that cannot be read, or a duration of zero or
// below (such a spot always fits and gives the budget away no more).
std::optional<std::int64_t> InferSpotBudget(const ScheduleDocument& document);

}  // namespace quorlin
