#pragma once

#include "common/Notice.h"
#include "plan/DayPlan.h"
#include "plan/DayPlanner.h"
#include "plan/PlanInput.h"
#include "plan/UnplayedAds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin {

// What the days of a run come to, ad by ad, for what the run must say once it has planned them:
// every shortfall of an order, and the ads of the list that never play in the whole run with the
// plain reason where there is one (longer than the spot budget, or campaign rules that leave them
// no avail of the run).
class RunTally {
public:
    // The planner and the input must outlive the tally.
    RunTally(const PlanInput& input, const DayPlanner& planner);

    void Add(const DayPlan& plan);

    // Each shortfall, in the order of the days and, in a day, of the ads' first rows.
    const std::vector<Notice>& Shortfalls() const { return m_shortfalls; }
    // The ads that never played in the days added, each once, in list order; none without a day.
    std::vector<UnplayedAd> Unplayed() const;
    // The shortfalls, then the ads that never played as one notice.
    std::vector<Notice> Notices() const;

private:
    const PlanInput& m_input;
    const DayPlanner& m_planner;
    std::vector<std::int64_t> m_plays;  // per ad
    std::vector<char> m_inHours;  // per ad: some avail of a day it may play starts within its hours
    std::vector<char> m_shortOf;  // per ad: an order of it fell short
    std::vector<Notice> m_shortfalls;
    std::int64_t m_days = 0;
};

// What a shortfall says: the ad, the date, the plays placed of those ordered, and why.
std::string ShortfallText(const std::string& ad, const CalendarDate& date, const Shortfall& shortfall,
                          const AdRules& rules);

}  // namespace quorlin
