#pragma once

#include "clock/LocalTime.h"
#include "schedule/ScheduleDocument.h"

#include <cstdint>
#include <optional>

namespace quorlin {

// Reads the instants of one day's avails from their clock texts, in the document's order. A clock
// text names one instant on most days, none in the hour skipped when summer time begins and two in
// the hour repeated when it ends. Of two, the one that keeps the day's rhythm is taken: the day's
// start for the first avail, one period after the avail before (the period being the step between
// the first two), or, before the period is known, the one whose step is a third of its window's
// length; failing those, the earliest after the avail before.
//
// Everything that compares a schedule's times reads them here, so the checker's findings and the
// pictures of a day place every avail alike.
class AvailInstantReader {
public:
    enum class Outcome {
        Read,
        NotATime,  // availStart is not a date-time
        Skipped,  // the local clock never shows it
        NotAfter,  // every instant it names comes before the avail before (or, first, before the day)
    };

    struct Reading {
        Outcome outcome = Outcome::NotATime;
        Instant start = 0;  // Read only
        bool first = false;  // no avail was read before it; Read and NotAfter only
    };

    explicit AvailInstantReader(Instant dayStart) : m_dayStart(dayStart) {}

    // The next avail, which lies in the window.
    Reading Next(const ScheduleWindow& window, const ScheduleAvail& avail);

    // The step between the first two avails read, once there are two.
    std::optional<std::int64_t> Period() const { return m_period; }
    // The avail read last; after NotAfter, the latest instant its text names, so that the avails
    // after it are judged against it rather than all against one before.
    std::optional<Instant> Previous() const { return m_previous; }

private:
    Instant m_dayStart;
    std::optional<Instant> m_previous;
    std::optional<std::int64_t> m_period;
    LocalTimeCache m_clock;
};

}  // namespace quorlin
