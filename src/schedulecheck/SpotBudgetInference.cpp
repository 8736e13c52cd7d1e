#include "schedulecheck/SpotBudgetInference.h"

#include "schedule/ScheduleValueText.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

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

std::optional<SpotBudgetRange> InferSpotBudget(const ScheduleDocument& document)
{
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> loads;
    bool readable = true;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        if (avail.spots.empty() || !readable)
            return;
        for (const ScheduleSpot& spot : avail.spots) {
            const auto duration = ParseAdIdSeconds(spot.node.Value("adId"));
            if (!duration || *duration <= 0) {
                readable = false;
                return;
            }
            shortest = std::min<std::int64_t>(shortest, *duration);
        }
        loads.push_back(*AvailSpotSeconds(avail));
    });
    if (!readable || loads.empty())
        return std::nullopt;

    // Each avail allows [load, load + shortest); sweep for the point most of them allow.
    std::vector<std::pair<std::int64_t, int>> events;
    for (const std::int64_t load : loads) {
        events.emplace_back(load, +1);
        events.emplace_back(load + shortest, -1);
    }
    std::sort(events.begin(), events.end());  // at one point, ends (-1) come before starts
    int covering = 0;
    int best = 0;
    SpotBudgetRange range;
    for (std::size_t i = 0; i < events.size(); ++i) {
        covering += events[i].second;
        if (covering > best) {
            best = covering;
            range.lowest = events[i].first;
            range.highest = events[i + 1].first - 1;  // a start is always followed by its end
        }
    }
    range.agreeing = static_cast<std::size_t>(best);
    range.total = loads.size();
    if (2 * range.agreeing <= range.total)
        return std::nullopt;
    return range;
}

}  // namespace quorlin
