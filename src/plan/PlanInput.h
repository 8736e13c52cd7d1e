#pragma once

#include "adlist/AdEntry.h"
#include "campaign/AdListRules.h"
#include "clock/LocalTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorlin {

// What the plan of a run is made from: the ad list with its rules, the avails' layout and the
// run's days. The rows and the rules must outlive every plan made from it.
struct PlanInput {
    std::span<const AdEntry> ads;
    const AdListRules* rules = nullptr;  // null: every ad may play in every avail
    std::optional<std::size_t> startIndex;  // the row each day's first avail starts with; none is 0
    std::int32_t period = 3600;  // seconds between avail starts; none below one second
    std::int64_t spotBudget = 0;  // seconds of spots one avail may hold
    CalendarDate firstDate;
    CalendarDate lastDate;  // included
    TimeOfDay firstFrom;  // the first day begins at this local time
    TimeOfDay laterFrom;  // ... every later day at this one
    TimeOfDay to;  // each day ends at this local time, on the next date when earlier than From
};

}  // namespace quorlin
