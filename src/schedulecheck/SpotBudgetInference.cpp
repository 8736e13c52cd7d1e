#include "schedulecheck/SpotBudgetInference.h"

#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleValueText.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>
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
    constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();
    struct Load {
        std::int64_t seconds = 0;
        bool passesRanOut = false;  // an ad fitted every pass: the budget may lie anywhere above
    };
    std::int64_t shortest = kUnbounded;
    std::vector<Load> loads;
    bool readable = true;
    std::map<std::string_view, std::size_t> plays;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        if (avail.spots.empty() || !readable)
            return;
        plays.clear();
        Load load;
        for (const ScheduleSpot& spot : avail.spots) {
            const auto duration = ParseAdIdSeconds(spot.node.Value("adId"));
            if (!duration || *duration <= 0) {
                readable = false;
                return;
            }
            shortest = std::min<std::int64_t>(shortest, *duration);
            load.seconds += *duration;
            // Counted by name, so an ad listed twice counts double: that only widens the range.
            if (++plays[spot.node.Value("spotId")] >= kAvailFillPasses)
                load.passesRanOut = true;
        }
        loads.push_back(load);
    });
    if (!readable || loads.empty())
        return std::nullopt;

    // Each avail allows [seconds, seconds + shortest), or everything from its seconds up when the
    // passes may have run out before the budget; sweep for the point most of them allow.
    std::vector<std::pair<std::int64_t, int>> events;
    for (const Load& load : loads) {
        events.emplace_back(load.seconds, +1);
        events.emplace_back(load.passesRanOut ? kUnbounded : load.seconds + shortest, -1);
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
