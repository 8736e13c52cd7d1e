/*
 * Tallies a planned day by reading each ad row's length once, then adding every avail and its
 * spots' seconds to the clock hour it starts in, and hands over the finished day.
 */
#include "airtime/InventoryCounter.h"

#include "schedule/ScheduleDocumentWriter.h"

namespace quorlin {

void InventoryCounter::Day(const ScheduleDocumentParams& p, const DayPlan& plan)
{
    // Each element is overwritten below, so nothing carries over from the previous day.
    m_seconds.resize(p.ads.size());
    for (std::size_t row = 0; row < p.ads.size(); ++row)
        m_seconds[row] = AdIdSecondsAsRead(p.ads[row].Duration);
    InventoryDay day;
    day.date = plan.broadcastDate;
    day.zone = XmlAttributeValueAsRead(p.zoneId);
    day.spotBudget = p.spotBudget;
    for (const PlannedAvail& avail : plan.avails) {
        InventoryHour& hour = HourOf(day, avail.local.time.hour);
        ++hour.avails;
        for (const std::size_t row : plan.Rows(avail))
            hour.filled += m_seconds[row];
    }
    m_inventory.AddDay(std::move(day));
}

}  // namespace quorlin
