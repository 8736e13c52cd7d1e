#pragma once

#include "plan/DayPlan.h"

#include <cstdint>

namespace quorlin {

class ByteSink;
struct ScheduleDocumentParams;

// Told the decisions of a generation run as they are made: each day with everything its plan
// decided, the avails and the rows of the ad list that go into each, in the order a schedule
// document holds them, and how the day's orders went. What it is told is exactly what the
// documents hold, without a character being formatted or read.
class ScheduleObserver {
public:
    virtual ~ScheduleObserver() = default;

    // A day, as its document is begun: the parameters, the rows they name and the plan stay
    // valid during the call.
    virtual void Day(const ScheduleDocumentParams& params, const DayPlan& plan) = 0;

    // Where a run that writes no files puts the document of its day `number` (from 1) as Generate
    // would write it; null, the default, when only the decisions are wanted, which is much faster.
    virtual ByteSink* DocumentOfDay(std::int64_t number)
    {
        (void)number;
        return nullptr;
    }
};

}  // namespace quorlin
