#pragma once

#include "plan/DayFrame.h"
#include "plan/PlanInput.h"

#include <cstdint>

namespace quorlin {

// The broadcast days of a run, each framed the same way for everything that looks at them, in
// whatever order: the first from the run's first From time, every later one from its later From
// time, on the local clock of its own date.
class RunDays {
public:
    explicit RunDays(const PlanInput& input);

    // The days from the first date to the last, both included; none when the last comes first.
    static std::int64_t CountBetween(const CalendarDate& first, const CalendarDate& last);
    std::int64_t Count() const { return m_count; }
    // The date and the frame of the day `index`, counted from 0.
    CalendarDate DateOf(std::int64_t index) const;
    DayFrame FrameOf(std::int64_t index) const;

private:
    const PlanInput& m_input;
    std::int64_t m_count = 0;
};

}  // namespace quorlin
