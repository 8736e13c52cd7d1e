/*
 * Gathers avails into clock hours and keeps the finished days sorted. A document is first reduced
 * to an InventoryDay, then goes through the same insertion as a day counted elsewhere.
 */
#include "airtime/Inventory.h"

#include "airtime/DayOrder.h"
#include "schedule/ScheduleValueText.h"

#include <algorithm>

namespace quorlin {

// The reference points into day.hours, so a later call that appends an hour can invalidate it;
// finish with one hour before asking for the next.
InventoryHour& HourOf(InventoryDay& day, int hour)
{
    // The avails of a day come in time order: the hour is mostly the last one begun.
    if (day.hours.empty() || day.hours.back().hour != hour) {
        // A day from 05:30 to 05:30 comes back to hour 5 when hour 4 is last; the search finds the
        // first entry, so both parts share it.
        const auto found = std::find_if(day.hours.begin(), day.hours.end(),
                                        [&](const InventoryHour& h) { return h.hour == hour; });
        if (found != day.hours.end())
            return *found;
        day.hours.push_back({hour, 0, 0});
    }
    return day.hours.back();
}

void Inventory::AddDay(const ScheduleDocument& document, std::optional<std::int64_t> budget)
{
    InventoryDay day;
    const ScheduleNode& root = document.root;
    day.date = DateOfDocument(root).date;
    day.zone = root.Value("zoneName");
    day.spotBudget = budget;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        const auto start = ParseIsoDateTime(avail.node.Value("availStart"));
        if (!start)
            return;
        InventoryHour& hour = HourOf(day, start->local.time.hour);
        ++hour.avails;
        // A spot whose adId gives no seconds adds 0, while its avail still counts.
        for (const ScheduleSpot& spot : avail.spots)
            hour.filled += ParseAdIdSeconds(spot.node.Value("adId")).value_or(0);
    });
    AddDay(std::move(day));
}

void Inventory::AddDay(InventoryDay day)
{
    InsertInDayOrder(m_days, std::move(day));
}

}  // namespace quorlin
