/*
 * Collects the problems that checks find and turns them into text: Add escapes a message as it
 * comes in, while Text escapes the file name only when a line is asked for.
 */
#include "schedulecheck/ScheduleCheckReport.h"

#include "common/DisplayText.h"

#include <algorithm>

namespace quorlin {

std::string ScheduleProblem::Text() const
{
    std::string text = file.empty() ? std::string("(schedule)") : EscapedForDisplay(file);
    if (line > 0)
        text += ':' + std::to_string(line);
    text += ": ";
    text += message;
    return text;
}

void ScheduleCheckReport::Add(const std::string& file, int line, ScheduleRule rule, std::string message)
{
    if (NeedsEscapeForDisplay(message))
        message = EscapedForDisplay(message);
    m_problems.push_back({file, line, rule, std::move(message)});
}

void ScheduleCheckReport::Append(ScheduleCheckReport&& other)
{
    // Taking the whole vector over saves moving the problems one by one, and with nothing here
    // before it the order is the same.
    if (m_problems.empty()) {
        m_problems = std::move(other.m_problems);
        return;
    }
    m_problems.insert(m_problems.end(), std::make_move_iterator(other.m_problems.begin()),
                      std::make_move_iterator(other.m_problems.end()));
}

std::size_t ScheduleCheckReport::Count(ScheduleRule rule) const
{
    return static_cast<std::size_t>(std::count_if(
        m_problems.begin(), m_problems.end(), [rule](const ScheduleProblem& p) { return p.rule == rule; }));
}

}  // namespace quorlin
