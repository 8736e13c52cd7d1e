#pragma once

#include "clock/LocalTime.h"
#include "schedule/ScheduleDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// The avails of one clock hour of a broadcast day: those whose start the local clock reads in
// that hour (the two hours a clock shows twice are one).
struct InventoryHour {
    int hour = 0;  // 0 to 23
    std::int64_t avails = 0;
    std::int64_t filled = 0;  // seconds of their spots
    friend bool operator==(const InventoryHour&, const InventoryHour&) = default;
};

// One broadcast day of one zone: its hours in the order its avails first reach them.
struct InventoryDay {
    CalendarDate date;
    std::string zone;
    std::optional<std::int64_t> spotBudget;  // seconds per avail, when known or inferred
    std::vector<InventoryHour> hours;

    // The avails' budget in the hour, when the day's budget is known.
    std::optional<std::int64_t> Offered(const InventoryHour& hour) const
    {
        if (!spotBudget)
            return std::nullopt;
        return hour.avails * *spotBudget;
    }
    friend bool operator==(const InventoryDay&, const InventoryDay&) = default;
};

// What is sold and what is left: how much of the avails' budget their spots fill, per broadcast
// date and clock hour of the avails' starts, gathered one day at a time from schedule documents
// or from a run's decisions (InventoryCounter), the same for the same run.
class Inventory {
public:
    // Adds one document, with the budget the airtime takes for it (known, or inferred). An avail
    // whose start is not a date-time has no hour and is left out.
    void AddDay(const ScheduleDocument& document, std::optional<std::int64_t> budget);
    // Adds a day counted elsewhere.
    void AddDay(InventoryDay day);

    // In date order, then by zone; a date that came twice (two revisions) stays twice.
    const std::vector<InventoryDay>& Days() const { return m_days; }

    friend bool operator==(const Inventory&, const Inventory&) = default;

private:
    std::vector<InventoryDay> m_days;
};

// The hour of the day that holds it, added when the day has none yet.
InventoryHour& HourOf(InventoryDay& day, int hour);

}  // namespace quorlin
