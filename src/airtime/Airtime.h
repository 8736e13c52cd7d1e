#pragma once

#include "clock/LocalTime.h"
#include "schedule/ScheduleDocument.h"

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
    std::int64_t avails = 0;
    AirtimeCount spots;  // all ads together
    std::optional<std::int64_t> spotBudget;  // seconds per avail, when known or inferred
    friend bool operator==(const DayAirtime&, const DayAirtime&) = default;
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
    // inferred from the document (its fullest avail's seconds), or stays unknown.
    void AddDay(const ScheduleDocument& document, std::optional<std::int64_t> knownBudget);

    // Adds a day counted elsewhere (AirtimeCounter): its ads with their plays, all ads together,
    // its avails and its budget.
    void AddDay(DayAirtime day);

    // In date order, then by zone; a date that came twice (two revisions) stays twice.
    const std::vector<DayAirtime>& Days() const { return m_days; }
    const std::map<std::string, AirtimeCount>& AdTotals() const { return m_adTotals; }
    AirtimeCount Total() const;
    std::int64_t Avails() const;
    // Seconds of all avails' budgets; none unless every day's budget is known.
    std::optional<std::int64_t> BudgetSeconds() const;

    // The same table: the days and the totals, however the ads came to have their rows.
    friend bool operator==(const Airtime& a, const Airtime& b)
    {
        return a.m_days == b.m_days && a.m_adTotals == b.m_adTotals;
    }

private:
    std::vector<DayAirtime> m_days;
    std::map<std::string, AirtimeCount> m_adTotals;
    std::set<std::string> m_declared;
};

}  // namespace quorlin
