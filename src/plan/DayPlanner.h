#pragma once

#include "plan/AvailFill.h"
#include "plan/DayPlan.h"
#include "plan/OrderPlacement.h"
#include "plan/PlanAd.h"
#include "plan/PlanInput.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quorlin {

// Decides a broadcast day: its avails (one every period from the day's start while it starts
// strictly before the day's end), the plays the orders ask for (OrderPlacement), then the rotation
// in each avail (AvailFill), each avail led by the next row of the list from the start row,
// wrapping, with its ordered spots first in the order of their ads' first rows. The one place where
// it is decided which spot goes into which avail, for the writer that formats the decisions and
// for a run that only counts or draws them. Every day is planned alone, the same way whatever the
// run's dates.
class DayPlanner {
public:
    // The input's rows and rules must outlive the planner.
    explicit DayPlanner(const PlanInput& input);

    void Plan(const DayFrame& frame, DayPlan& plan);

    // The ads as the plan sees them: the rows that share a name are one ad.
    const std::vector<PlanAd>& Ads() const { return m_ads; }
    const std::vector<std::size_t>& AdOfRow() const { return m_adOfRow; }

private:
    const PlanInput& m_input;
    std::vector<PlanAd> m_ads;
    std::vector<std::size_t> m_adOfRow;
    std::size_t m_groups = 0;
    bool m_anyOrdered = false;
    LocalTimeCache m_clock;
    std::unique_ptr<AvailFill> m_fill;
    std::unique_ptr<OrderPlacement> m_orders;
    std::vector<int> m_orderedGroups;  // of the avail being filled
};

}  // namespace quorlin
