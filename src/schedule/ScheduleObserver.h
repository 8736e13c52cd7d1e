#pragma once

#include "plan/DayPlan.h"

namespace quorlin {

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
};

}  // namespace quorlin
