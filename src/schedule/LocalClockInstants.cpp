#include "schedule/LocalClockInstants.h"

#include "schedule/ScheduleValueText.h"

#include <algorithm>
#include <array>

namespace quorlin {
namespace {

std::int64_t ClockSeconds(const LocalDateTime& local)
{
    return DaysFromCivil(local.date) * kSecondsPerDay + std::int64_t{local.time.hour} * 3600 +
        std::int64_t{local.time.minute} * 60 + local.time.second;
}

std::int64_t OffsetAt(Instant instant)
{
    return ClockSeconds(ToLocalDateTime(instant)) - instant;
}

}  // namespace

std::vector<Instant> InstantsOfLocalTime(const LocalDateTime& local)
{
    // The clock reads these fields at clock - offset, for whichever offset is in force then. The
    // offsets in force within a day either side are the only ones that can be: no zone changes
    // its offset more than twice in two days.
    const std::int64_t clock = ClockSeconds(local);
    std::vector<Instant> instants;
    for (const std::int64_t probe : std::array<std::int64_t, 5>{-86400, -43200, 0, 43200, 86400}) {
        const Instant candidate = clock - OffsetAt(clock + probe);
        if (ToLocalDateTime(candidate) == local)
            instants.push_back(candidate);
    }
    std::sort(instants.begin(), instants.end());
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
    return instants;
}

std::vector<Instant> InstantsOfClockText(std::string_view text)
{
    const auto parsed = ParseIsoDateTime(text);
    return parsed ? InstantsOfLocalTime(parsed->local) : std::vector<Instant>{};
}

}  // namespace quorlin
