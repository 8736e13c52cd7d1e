/*
 * Turns each day's plan into a day record and hands it to the Airtime it refers to, which must
 * outlive the counter. Plays are tallied by row and then merged by name, so rows that read back as
 * the same name share one count.
 */
#include "airtime/AirtimeCounter.h"

#include "schedule/ScheduleDocumentWriter.h"

namespace quorlin {

void AirtimeCounter::Day(const ScheduleDocumentParams& p, const DayPlan& plan)
{
    // Clears the previous day's tally; each row in plan.spots must be below p.ads.size().
    m_plays.assign(p.ads.size(), 0);
    for (const std::size_t row : plan.spots)
        ++m_plays[row];
    DayAirtime day;
    day.date = plan.broadcastDate;
    day.zone = XmlAttributeValueAsRead(p.zoneId);
    day.avails = static_cast<std::int64_t>(plan.avails.size());
    day.spotBudget = p.spotBudget;
    for (std::size_t row = 0; row < p.ads.size(); ++row) {
        const std::int64_t plays = m_plays[row];
        if (plays == 0)
            continue;  // as a reader finds no spot of it
        const std::int64_t each = AdIdSecondsAsRead(p.ads[row].Duration);
        AirtimeCount& ad = day.ads[XmlAttributeValueAsRead(p.ads[row].FileName)];
        ad.plays += plays;
        ad.seconds += plays * each;
        day.spots.plays += plays;
        day.spots.seconds += plays * each;
    }
    for (const DayOrder& order : plan.orders)
        day.ordered[XmlAttributeValueAsRead(p.ads[order.row].FileName)] = order.ordered;
    m_airtime.AddDay(std::move(day));
}

}  // namespace quorlin
