#include "plan/RunDays.h"

#include <algorithm>

namespace quorlin {

RunDays::RunDays(const PlanInput& input)
    : m_input(input),
      m_count(std::max<std::int64_t>(0, DaysFromCivil(input.lastDate) - DaysFromCivil(input.firstDate) + 1)),
      m_date(input.firstDate), m_frame(MakeDayFrame(input.firstDate, input.firstFrom, input.to))
{}

void RunDays::Advance()
{
    m_date = AddDays(m_date, 1);
    m_frame = MakeDayFrame(m_date, m_input.laterFrom, m_input.to);
}

}  // namespace quorlin
