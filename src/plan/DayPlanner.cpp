/*
 * Turns the ad list into numbered ads and groups once, then plans each day from them. Plan lays
 * out the avails, has the orders placed across the whole day, and then walks the avails in time
 * order, writing ordered spots and letting the rotation use the seconds left. All rows land in one
 * shared list, of which each avail keeps a start and a count.
 */
#include "plan/DayPlanner.h"

#include <map>
#include <string>
#include <string_view>

namespace quorlin {

DayPlanner::DayPlanner(const PlanInput& input) : m_input(input)
{
    std::map<std::string_view, std::size_t> adOfName;
    std::map<std::string, int> groupOfKey;
    for (std::size_t row = 0; row < input.ads.size(); ++row) {
        const AdEntry& entry = input.ads[row];
        // Rows named A, B, A give ads 0, 1, 0; the first row of a name decides the ad's duration
        // and rules.
        const auto [at, first] = adOfName.try_emplace(entry.FileName, m_ads.size());
        m_adOfRow.push_back(at->second);
        if (!first)
            continue;
        PlanAd ad;
        ad.firstRow = row;
        ad.duration = entry.Duration;
        const CampaignRules::Entry* line =
            input.rules ? input.rules->EntryForRow(row, entry.FileName) : nullptr;
        const AdRules* rules = line ? &line->rules : nullptr;
        // Rules that restrict nothing are dropped, so they do not switch the fill to its checked
        // branch.
        if (rules && rules->RestrictsAnything()) {
            ad.rules = rules;
            ad.entry = line;
            ad.ordered = rules->IsOrdered();
            m_anyOrdered = m_anyOrdered || ad.ordered;
            if (!rules->group.empty())
                ad.group = groupOfKey.try_emplace(GroupKey(rules->group), static_cast<int>(groupOfKey.size()))
                               .first->second;
        }
        m_ads.push_back(ad);
    }
    m_groups = groupOfKey.size();
    // Built after the loop because both helpers keep spans over these vectors, which further
    // growth would invalidate.
    m_fill = std::make_unique<AvailFill>(input.ads, m_adOfRow, m_ads, m_groups);
    if (m_anyOrdered)
        m_orders = std::make_unique<OrderPlacement>(m_ads, m_groups);
}

void DayPlanner::Plan(const DayFrame& frame, DayPlan& plan)
{
    plan.frame = frame;
    plan.broadcastDate = m_clock.Convert(frame.start).date;
    plan.avails.clear();
    plan.spots.clear();
    plan.orders.clear();
    plan.shortfalls.clear();
    // A period below one second would never reach the end of the day.
    if (m_input.period > 0) {
        std::int64_t number = 0;
        for (Instant t = frame.start; t < frame.end; t += m_input.period)
            plan.avails.push_back({++number, t, m_clock.Convert(t), 0, 0});
    }

    // The order matters: placement needs the avails laid out, and the fill needs its counters
    // reset before the first avail.
    m_fill->BeginDay(plan.broadcastDate);
    if (m_orders)
        m_orders->Place(plan, m_input.spotBudget);
    const std::size_t n = m_input.ads.size();
    std::size_t first = m_input.startIndex.value_or(0);
    if (first >= n)
        first = 0;
    // One forward pass is enough, as Spots() is sorted by avail and the loop below visits avails
    // in the same order.
    std::size_t ordered = 0;  // the next ordered spot
    for (std::size_t i = 0; i < plan.avails.size(); ++i) {
        PlannedAvail& avail = plan.avails[i];
        avail.firstSpot = plan.spots.size();
        std::int64_t budgetLeft = m_input.spotBudget;
        m_orderedGroups.clear();
        if (m_orders) {
            const std::vector<OrderPlacement::Spot>& spots = m_orders->Spots();
            for (; ordered < spots.size() && spots[ordered].avail == i; ++ordered) {
                plan.spots.push_back(spots[ordered].row);
                if (spots[ordered].group >= 0)
                    m_orderedGroups.push_back(spots[ordered].group);
            }
            budgetLeft -= m_orders->Seconds()[i];
        }
        m_fill->Fill(first, avail.start, avail.local.time, budgetLeft, m_orderedGroups, plan.spots);
        avail.spotCount = plan.spots.size() - avail.firstSpot;
        // The lead moves one row per avail, however many spots were taken: with 3 rows and start
        // row 2, the leads are 2, 0, 1.
        if (++first >= n)
            first = 0;
    }
}

}  // namespace quorlin
