/*
 * Derives each day of a run from its index alone, so days may be asked for in any order; an index
 * is not checked against the count.
 */
#include "plan/RunDays.h"

#include <algorithm>

namespace quorlin {

RunDays::RunDays(const PlanInput& input)
    : m_input(input), m_count(CountBetween(input.firstDate, input.lastDate))
{}

std::int64_t RunDays::CountBetween(const CalendarDate& first, const CalendarDate& last)
{
    // Both ends count: the 3rd to the 5th gives 5 - 3 + 1 = 3, and a reversed pair is raised to 0.
    return std::max<std::int64_t>(0, DaysFromCivil(last) - DaysFromCivil(first) + 1);
}

CalendarDate RunDays::DateOf(std::int64_t index) const
{
    return AddDays(m_input.firstDate, index);
}

DayFrame RunDays::FrameOf(std::int64_t index) const
{
    return MakeDayFrame(DateOf(index), index == 0 ? m_input.firstFrom : m_input.laterFrom, m_input.to);
}

}  // namespace quorlin
