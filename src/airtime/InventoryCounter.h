#pragma once

#include "airtime/Inventory.h"
#include "schedule/ScheduleObserver.h"

#include <cstdint>
#include <vector>

namespace quorlin {

// Counts the inventory of a generation run from its decisions, one day at a time: what a reader
// of the documents would take from them (the hour of each avail's start as written, each spot's
// seconds as its adId gives them, the budget the run was given), with nothing formatted or read.
class InventoryCounter final : public ScheduleObserver {
public:
    explicit InventoryCounter(Inventory& inventory) : m_inventory(inventory) {}

    void Day(const ScheduleDocumentParams& params, const DayPlan& plan) override;

private:
    Inventory& m_inventory;
    std::vector<std::int64_t> m_seconds;  // per row of the ad list
};

}  // namespace quorlin
