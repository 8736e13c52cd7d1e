#pragma once

#include "campaign/CampaignRules.h"
#include "clock/LocalTime.h"
#include "schedule/ScheduleDocument.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorlin {

struct AirtimeCount {
    std::int64_t plays = 0;
    std::int64_t seconds = 0;
    friend bool operator==(const AirtimeCount&, const AirtimeCount&) = default;
};

// One broadcast day of one zone.
struct DayAirtime {
    CalendarDate date;
    std::string zone;
    std::map<std::string, AirtimeCount> ads;  // by media file name
    // The plays ordered that day of each ad that has an order (daily or total in its campaign
    // rules), 0 on a day its flight or weekdays leave out; an ad with plays ordered has a row in
    // ads even when it did not play.
    std::map<std::string, std::int64_t> ordered;
    std::int64_t avails = 0;
    AirtimeCount spots;  // all ads together
    std::optional<std::int64_t> spotBudget;  // seconds per avail, when known or inferred
    friend bool operator==(const DayAirtime&, const DayAirtime&) = default;

    // The plays ordered that the ad did not get that day; 0 without an order.
    std::int64_t ShortOf(const std::string& ad) const
    {
        const auto order = ordered.find(ad);
        if (order == ordered.end())
            return 0;
        const auto played = ads.find(ad);
        return std::max<std::int64_t>(0, order->second - (played == ads.end() ? 0 : played->second.plays));
    }
};

// How often and how long each ad airs, per day and in total, and how full the avails are,
// gathered from schedule documents one day at a time.
class Airtime {
public:
    // Gives an ad of the list a row on every day and in the totals, so that an ad that never fits
    // shows up with no plays rather than not at all. Any other ad has rows only on the days it
    // plays: the table of a set of files grows with what they hold, not with days times ads.
    void DeclareAd(const std::string& name);

    // Adds one document. The budget is the one it was written with when known; otherwise it is
    // inferred from the document (its fullest avail's seconds), or stays unknown. With campaign
    // rules, each ordered ad's order for the day is added beside its plays: every ad of the
    // document that plays by an ordered line, and every ad whose own line holds an order.
    void AddDay(const ScheduleDocument& document, std::optional<std::int64_t> knownBudget,
                const CampaignRules* rules = nullptr);

    // Adds a day counted elsewhere (AirtimeCounter): its ads with their plays, all ads together,
    // its avails and its budget.
    void AddDay(DayAirtime day);

    // In date order, then by zone; a date that came twice (two revisions) stays twice.
    const std::vector<DayAirtime>& Days() const { return m_days; }
    const std::map<std::string, AirtimeCount>& AdTotals() const { return m_adTotals; }
    // The plays ordered over the days added, of each ad that has an order.
    const std::map<std::string, std::int64_t>& OrderedTotals() const { return m_adOrdered; }
    bool HasOrders() const { return !m_adOrdered.empty(); }
    // The plays ordered that each ad with an order did not get, day by day, over the days added.
    const std::map<std::string, std::int64_t>& ShortTotals() const { return m_adShort; }
    AirtimeCount Total() const;
    std::int64_t Avails() const;
    // Seconds of all avails' budgets; none unless every day's budget is known.
    std::optional<std::int64_t> BudgetSeconds() const;

    // The same table: the days and the totals, however the ads came to have their rows.
    friend bool operator==(const Airtime& a, const Airtime& b)
    {
        return a.m_days == b.m_days && a.m_adTotals == b.m_adTotals && a.m_adOrdered == b.m_adOrdered;
    }

private:
    std::vector<DayAirtime> m_days;
    std::map<std::string, AirtimeCount> m_adTotals;
    std::map<std::string, std::int64_t> m_adOrdered;
    std::map<std::string, std::int64_t> m_adShort;
    std::set<std::string> m_declared;
};

}  // namespace quorlin
