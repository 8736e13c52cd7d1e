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
        bool operator<(const Load& other) const
        {
            return seconds != other.seconds ? seconds < other.seconds : passesRanOut < other.passesRanOut;
        }
    };
    std::int64_t shortest = kUnbounded;
    std::map<Load, std::int64_t> loads;  // avails by what they hold: a day's avails hold few loads
    std::size_t total = 0;
    bool readable = true;
    std::vector<std::string_view> names;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        if (avail.spots.empty() || !readable)
            return;
        Load load;
        for (const ScheduleSpot& spot : avail.spots) {
            const auto duration = ParseAdIdSeconds(spot.node.Value("adId"));
            if (!duration || *duration <= 0) {
                readable = false;
                return;
            }
            shortest = std::min<std::int64_t>(shortest, *duration);
            load.seconds += *duration;
        }
        // An ad played in every pass: counted by name, so an ad listed twice counts double, which
        // only widens the range. An avail of fewer spots than passes cannot show it.
        if (avail.spots.size() >= kAvailFillPasses) {
            names.clear();
            for (const ScheduleSpot& spot : avail.spots)
                names.push_back(spot.node.Value("spotId"));
            std::sort(names.begin(), names.end());
            for (std::size_t i = 0; i + kAvailFillPasses <= names.size(); ++i) {
                if (names[i] == names[i + kAvailFillPasses - 1])
                    load.passesRanOut = true;
            }
        }
        ++loads[load];
        ++total;
    });
    if (!readable || loads.empty())
        return std::nullopt;

    // Each avail allows [seconds, seconds + shortest), or everything from its seconds up when the
    // passes may have run out before the budget; sweep for the point most of them allow.
    std::vector<std::pair<std::int64_t, std::int64_t>> events;
    for (const auto& [load, count] : loads) {
        events.emplace_back(load.seconds, +count);
        events.emplace_back(load.passesRanOut ? kUnbounded : load.seconds + shortest, -count);
    }
    std::sort(events.begin(), events.end());  // at one point, ends (-) come before starts
    std::int64_t covering = 0;
    std::int64_t best = 0;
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
    range.total = total;
    if (2 * range.agreeing <= range.total)
        return std::nullopt;
    return range;
}

}  // namespace quorlin
