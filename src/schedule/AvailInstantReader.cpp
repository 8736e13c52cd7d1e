/*
 * Turns clock texts into instants, using the avail before and the period to choose between two
 * readings of one text. Next must therefore be called in document order. A text that is no
 * date-time, or that the clock never shows, leaves this state untouched.
 */
#include "schedule/AvailInstantReader.h"

#include "schedule/LocalClockInstants.h"
#include "schedule/ScheduleValueText.h"
#include "schedule/TimeFormat.h"

#include <algorithm>
#include <vector>

namespace quorlin {

AvailInstantReader::Reading AvailInstantReader::Next(const ScheduleWindow& window, const ScheduleAvail& avail)
{
    const auto parsed = ParseIsoDateTime(avail.node.Value("availStart"));
    if (!parsed)
        return {};
    Reading reading;
    reading.first = !m_previous;
    // The avail where the day's rhythm puts it, as almost every avail is, is found without asking
    // the clock which instants read its text.
    std::optional<Instant> start;
    if (m_previous && m_period && m_clock.Convert(*m_previous + *m_period) == parsed->local) {
        start = *m_previous + *m_period;
    } else if (!m_previous && m_clock.Convert(m_dayStart) == parsed->local) {
        start = m_dayStart;
    } else {
        const std::vector<Instant> starts = InstantsOfLocalTime(parsed->local);
        if (starts.empty()) {
            reading.outcome = Outcome::Skipped;
            return reading;
        }
        const std::string_view windowDuration = window.node.Value("windowDuration");
        for (const Instant candidate : starts) {
            if (!m_previous) {
                if (candidate == m_dayStart)
                    start = candidate;
            } else if (m_period) {
                if (candidate == *m_previous + *m_period)
                    start = candidate;
            } else if (candidate > *m_previous &&
                       FormatDuration(3 * (candidate - *m_previous)) == windowDuration) {
                // The window must be three steps long: a candidate 3600 s after the avail before
                // matches only a window duration written as 10800 s.
                start = candidate;
            }
            if (start)
                break;
        }
        if (!start) {
            // The search finds instants strictly later than this bound, so one second is taken off
            // for the first avail to let the day's start itself qualify. It relies on the instants
            // being in ascending order.
            const Instant after = m_previous ? *m_previous : m_dayStart - 1;
            const auto it = std::upper_bound(starts.begin(), starts.end(), after);
            if (it == starts.end()) {
                m_previous = starts.back();
                reading.outcome = Outcome::NotAfter;
                return reading;
            }
            start = *it;
        }
    }
    // The step has to be taken before m_previous is overwritten below; once set, it stays for the
    // rest of the day.
    if (m_previous && !m_period)
        m_period = *start - *m_previous;
    m_previous = start;
    reading.outcome = Outcome::Read;
    reading.start = *start;
    return reading;
}

}  // namespace quorlin
