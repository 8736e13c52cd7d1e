#pragma once

#include "schedule/ScheduleDocument.h"

#include <cstdint>
#include <optional>

namespace quorlin {

// The spot budget is not written into a schedule, but the way avails are filled betrays it: with
// positive durations, an avail ends exactly at the budget, when no ad of the list fits any more,
// or when its passes over the list run out. In the first two cases its spot seconds s satisfy
// s <= budget < s + shortest; in the last, which shows as an ad played once in every pass, only
// s <= budget. The budget range is where most avails agree; an avail beyond it holds more than
// the budget.
struct SpotBudgetRange {
    std::int64_t lowest = 0;  // the fullest agreeing avail's seconds
    std::int64_t highest = 0;  // included; the largest int64 less one when no avail bounds it
    std::size_t agreeing = 0;  // avails with spots whose seconds fit the range
    std::size_t total = 0;  // avails with spots
};

// The seconds of an avail's spots by their adId; none when an adId cannot be read.
std::optional<std::int64_t> AvailSpotSeconds(const ScheduleAvail& avail);

// None when it cannot be inferred: no spots, an adId that cannot be read, a duration of zero or
// below (such a spot always fits and gives the budget away no more), or no majority of avails.
std::optional<SpotBudgetRange> InferSpotBudget(const ScheduleDocument& document);

}  // namespace quorlin
