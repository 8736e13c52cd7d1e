#pragma once

#include "plan/DayPlan.h"
#include "plan/PlanAd.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorlin {

// Places the plays that the orders of one broadcast day ask for, before the rotation fills what
// they leave. For each ordered ad, A is the day's avails that its flight, weekdays and hours allow,
// in time order (a of them), and N the day's order: its i-th play aims at A[floor((2i+1)a / 2N)].
// The plays of all ordered ads are placed one at a time in order of the instant their aim starts,
// then the ad with fewer allowed avails per play first (a/N compared exactly), then the ad whose
// first row comes first. A play takes the first avail with room along A from its aim, one earlier
// then one later, two earlier then two later and so on; where A ends on one side the search goes on
// along the other. An avail has room when the ad is not in it yet, its length fits what the ordered
// spots there leave of the budget, no ad of its group is there, and it lies at least the ad's apart
// from its other plays that day (elapsed time between the avails' starts). A play without room is
// a shortfall, said with its reason.
class OrderPlacement {
public:
    // An ordered spot: the avail (index into the day's avails) and the ad's first row.
    struct Spot {
        std::size_t avail = 0;
        std::size_t row = 0;
        int group = -1;
    };

    OrderPlacement(std::span<const PlanAd> ads, std::size_t groups) : m_ads(ads), m_groups(groups) {}

    // Places the day's orders into the plan's avails (already laid out): its orders and
    // shortfalls are filled in, and Spots() gives the spots, in the order of their avails and, in
    // one avail, of their ads' first rows; Seconds() what they hold of each avail.
    void Place(DayPlan& plan, std::int64_t budget);

    const std::vector<Spot>& Spots() const { return m_spots; }
    const std::vector<std::int64_t>& Seconds() const { return m_seconds; }

private:
    struct Aim;
    bool HasRoom(std::size_t ad, std::size_t avail, const DayPlan& plan, std::int64_t budget) const;
    void Put(std::size_t ad, std::size_t avail);

    std::span<const PlanAd> m_ads;
    std::size_t m_groups;
    std::vector<Spot> m_spots;
    std::vector<std::int64_t> m_seconds;  // per avail
    std::vector<std::vector<std::size_t>> m_placed;  // per ad, the avails it plays in, in order
    std::vector<std::vector<char>> m_groupIn;  // per group, per avail: an ordered ad of it plays there
    std::vector<std::size_t> m_everyAvail;  // 0, 1, ...: the allowed avails of an ad without hours
    std::vector<std::vector<std::size_t>> m_ownAllowed;  // per ad with hours, kept for its capacity
};

}  // namespace quorlin
