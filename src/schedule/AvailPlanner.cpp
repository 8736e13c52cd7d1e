/*
 * Begin sets the day's cursor, and each Next fills one avail from it and then moves it on, so
 * Begin must run before the first Next.
 */
#include "schedule/AvailPlanner.h"

#include "schedule/ScheduleDocumentWriter.h"

namespace quorlin {

void AvailPlanner::Begin(const ScheduleDocumentParams& params)
{
    m_params = &params;
    m_broadcastDate = m_clock.Convert(params.dayStart).date;
    m_fill.BeginDocument(params.ads, params.rules, m_broadcastDate);
    m_next = params.dayStart;
    m_number = 0;
    m_first = params.startIndex.value_or(0);
    // A start row beyond the list, or an empty list, falls back to row 0.
    if (m_first >= params.ads.size())
        m_first = 0;
}

bool AvailPlanner::Next(Avail& avail)
{
    const ScheduleDocumentParams& p = *m_params;
    // A period below one second would never reach the end of the day.
    if (p.period <= 0 || m_next >= p.dayEnd)
        return false;
    avail.number = ++m_number;
    avail.start = m_next;
    avail.local = m_clock.Convert(m_next);
    avail.rows = m_fill.Fill(m_first, avail.local.time, p.spotBudget);
    // Steps in elapsed seconds, so avails stay one period apart even where the local clock jumps
    // or repeats an hour.
    m_next += p.period;
    if (++m_first >= p.ads.size())
        m_first = 0;
    return true;
}

}  // namespace quorlin
