#pragma once

#include "clock/LocalTime.h"
#include "plan/DayPlan.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorlin {

struct ScheduleDocumentParams;

// One broadcast day as its picture shows it, taken from the day's plan: every avail at its time
// with its spots, each spot under its ad's name and seconds as a reader of the day's document
// gets them back (the name as read, the seconds as the adId gives them).
struct DayPicture {
    struct Spot {
        std::size_t ad = 0;  // into ads
        std::int64_t seconds = 0;
    };
    struct Avail {
        std::int64_t offset = 0;  // seconds from the day's start
        TimeOfDay time;  // the local clock time written for it
        std::size_t firstSpot = 0;  // into spots
        std::size_t spotCount = 0;
        std::int64_t seconds = 0;  // of its spots, none counted below 0
    };

    CalendarDate date;  // the broadcast date
    Instant start = 0;  // the day's frame
    Instant end = 0;
    std::int64_t spotBudget = 0;
    std::vector<std::string> ads;  // the ads that play on the day, each once, in the list's order
    std::vector<Avail> avails;
    std::vector<Spot> spots;

    std::span<const Spot> SpotsOf(const Avail& avail) const
    {
        return std::span<const Spot>(spots).subspan(avail.firstSpot, avail.spotCount);
    }
};

// The picture of the day that the parameters and the plan describe.
DayPicture PictureOfDay(const ScheduleDocumentParams& params, const DayPlan& plan);

}  // namespace quorlin
