#include "schedulecheck/SpotBudgetInference.h"

#include "schedule/ScheduleValueText.h"

#include <algorithm>

namespace quorlin {

std::optional<std::int64_t> AvailSpotSeconds(const ScheduleAvail& avail)
{
    std::int64_t seconds = 0;
    for (const ScheduleSpot& spot : avail.spots) {
        const auto duration = ParseAdIdSeconds(spot.node.Value("adId"));
        if (!duration)
            return std::nullopt;
        seconds += *duration;
    }
    return seconds;
}

std::optional<std::int64_t> InferSpotBudget(const ScheduleDocument& document)
{
    std::optional<std::int64_t> fullest;
    bool readable = true;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        if (avail.spots.empty() || !readable)
            return;
        std::int64_t seconds = 0;
        for (const ScheduleSpot& spot : avail.spots) {
            const auto duration = ParseAdIdSeconds(spot.node.Value("adId"));
            if (!duration || *duration <= 0) {
                readable = false;
                return;
            }
            seconds += *duration;
        }
        fullest = std::max(fullest.value_or(seconds), seconds);
    });
    return readable ? fullest : std::nullopt;
}

}  // namespace quorlin
