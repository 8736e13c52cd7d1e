/*
 * Compares the clock's offset at both ends of each day with the offset of the suffix and keeps the
 * days that differ as spans. Days must be added in date order, because a day can only extend the
 * latest span. Found then writes one line per span.
 */
#include "schedule/ClockOffsetDays.h"

#include "schedule/TimeFormat.h"
#include "schedule/TimeZoneTable.h"

namespace quorlin {

ClockOffsetDays::ClockOffsetDays(std::string suffix, std::int32_t suffixOffset)
    : m_suffix(std::move(suffix)), m_suffixOffset(suffixOffset)
{}

std::int64_t ClockOffsetDays::OffsetAt(Instant instant)
{
    // A clock one hour ahead of UTC reads 3600 s more than the instant, which gives 3600.
    return LocalSeconds(m_clock.Convert(instant)) - instant;
}

void ClockOffsetDays::Add(const CalendarDate& date, const DayFrame& frame)
{
    // A day holds at most one change of the clock: its offsets are those at its two ends.
    const std::int64_t before = OffsetAt(frame.start);
    const std::int64_t after = OffsetAt(frame.end);
    if (before == m_suffixOffset && after == m_suffixOffset)
        return;
    std::string offsets = OffsetSuffix(static_cast<std::int32_t>(before));
    if (after != before) {
        // The change is the first instant of the new offset; said as the clock read before it.
        Instant low = frame.start;
        Instant high = frame.end;
        // Low keeps the old offset and high does not, so once they are one second apart high is
        // the change itself; a day of 86400 s takes at most 17 halvings.
        while (high - low > 1) {
            const Instant middle = low + (high - low) / 2;
            (OffsetAt(middle) == before ? low : high) = middle;
        }
        // A change at 01:00 UTC with an old offset of 3600 s is written as 02:00.
        const TimeOfDay change = FromSecondsOfDayCount(high + before).time;
        offsets += " until ";
        AppendPadded(offsets, change.hour, 2);
        offsets += ':';
        AppendPadded(offsets, change.minute, 2);
        offsets += ", then " + OffsetSuffix(static_cast<std::int32_t>(after));
    }
    // Both the text and the date must follow on, so a day that matched the suffix in between
    // starts a new span.
    if (!m_spans.empty() && m_spans.back().offsets == offsets && AddDays(m_spans.back().last, 1) == date)
        m_spans.back().last = date;
    else
        m_spans.push_back({date, date, std::move(offsets)});
}

std::optional<Notice> ClockOffsetDays::Found() const
{
    if (m_spans.empty())
        return std::nullopt;
    std::string text = "The clock's offset is not " + m_suffix +
        ", the time-zone suffix of every date-time, on these days (the time-zone row " +
        std::string(kClockOffsetLabel) + " writes the clock's own offset):";
    for (const Span& span : m_spans) {
        text += "\n" + DateText(span.first);
        if (span.last != span.first)
            text += " to " + DateText(span.last);
        text += ": " + span.offsets;
    }
    return Notice{NoticeKind::ClockOffset, text};
}

}  // namespace quorlin
