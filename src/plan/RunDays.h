#pragma once

#include "plan/DayFrame.h"
#include "plan/PlanInput.h"

#include <cstdint>

namespace quorlin {

// The broadcast days of a run, in order, each framed once for everything that looks at them: the
// first from the run's first From time, every later one from its later From time, on the local
// clock of its own date.
class RunDays {
public:
    explicit RunDays(const PlanInput& input);

    // The days from the first date to the last, both included; none when the last comes first.
    std::int64_t Count() const { return m_count; }
    const CalendarDate& Date() const { return m_date; }
    const DayFrame& Frame() const { return m_frame; }
    // The day after: its date and frame.
    void Advance();

private:
    const PlanInput& m_input;
    std::int64_t m_count = 0;
    CalendarDate m_date;
    DayFrame m_frame;
};

}  // namespace quorlin
