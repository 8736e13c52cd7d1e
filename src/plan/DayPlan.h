#pragma once

#include "clock/LocalTime.h"
#include "plan/DayFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorlin {

// One avail of a day's plan.
struct PlannedAvail {
    std::int64_t number = 0;  // from 1
    Instant start = 0;
    LocalDateTime local;  // the local clock time written for it
    std::size_t firstSpot = 0;  // into DayPlan::spots
    std::size_t spotCount = 0;
};

// An ordered ad's plays on one day.
struct DayOrder {
    std::size_t row = 0;  // the ad's first row in the list
    std::int64_t ordered = 0;
    std::int64_t placed = 0;
};

// Why an order did not get all its plays on a day.
enum class ShortfallReason {
    FewerAvails,  // its flight, weekdays and hours allow fewer avails than ordered
    Apart,  // its apart leaves room for fewer plays than ordered
    Full,  // the avails it may take were full
};

struct Shortfall {
    std::size_t row = 0;  // the ad's first row in the list
    std::int64_t ordered = 0;
    std::int64_t placed = 0;
    ShortfallReason reason = ShortfallReason::Full;
    std::int64_t room = 0;  // FewerAvails: the avails allowed; Apart: the plays apart leaves room for
};

// Everything decided for one broadcast day: its avails and the rows of the ad list that play in
// each, in the order a schedule document holds them, and how each order went.
struct DayPlan {
    CalendarDate broadcastDate;  // the local date of the day's start
    DayFrame frame;
    std::vector<PlannedAvail> avails;
    std::vector<std::size_t> spots;  // the rows of every avail, one avail after another
    std::vector<DayOrder> orders;  // in the order of the ads' first rows
    std::vector<Shortfall> shortfalls;  // likewise

    std::span<const std::size_t> Rows(const PlannedAvail& avail) const
    {
        return std::span<const std::size_t>(spots).subspan(avail.firstSpot, avail.spotCount);
    }
};

}  // namespace quorlin
