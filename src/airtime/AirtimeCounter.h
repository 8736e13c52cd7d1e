#pragma once

#include "airtime/Airtime.h"
#include "schedule/ScheduleObserver.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorlin {

struct AdEntry;

// Counts the airtime of a generation run from its decisions, one day at a time, into an Airtime:
// the figures a reader of the documents would take from them (each ad under its name as it reads
// back, its seconds as its adId gives them, the budget the run was given), with nothing formatted
// or read.
class AirtimeCounter final : public ScheduleObserver {
public:
    explicit AirtimeCounter(Airtime& airtime) : m_airtime(airtime) {}

    void Day(const ScheduleDocumentParams& params, const DayPlan& plan) override;

private:
    Airtime& m_airtime;
    std::vector<std::int64_t> m_plays;  // per row of the ad list
};

}  // namespace quorlin
