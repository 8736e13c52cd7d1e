#include "schedulecheck/ScheduleCheckReport.h"

#include <algorithm>

namespace quorlin {

std::string ScheduleProblem::Text() const
{
    std::string text = file.empty() ? std::string("(schedule)") : file;
    if (line > 0)
        text += ':' + std::to_string(line);
    text += ": ";
    text += message;
    return text;
}

void ScheduleCheckReport::Add(const std::string& file, int line, ScheduleRule rule, std::string message)
{
    m_problems.push_back({file, line, rule, std::move(message)});
}

std::size_t ScheduleCheckReport::Count(ScheduleRule rule) const
{
    return static_cast<std::size_t>(std::count_if(
        m_problems.begin(), m_problems.end(), [rule](const ScheduleProblem& p) { return p.rule == rule; }));
}

}  // namespace quorlin
