#pragma once

#include "clock/LocalTime.h"
#include "common/Notice.h"
#include "plan/DayFrame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// The days of a run on which the local clock's offset is not the one the run's time-zone suffix
// states: there a reader that honours the suffix places every time off by the difference (06:00
// of summer time written +01:00 in Berlin names 07:00). Days are added as the run frames them;
// the notice names them once, the days of one offset together.
class ClockOffsetDays {
public:
    // The suffix's label and the offset it states, in seconds east of UTC.
    ClockOffsetDays(std::string suffix, std::int32_t suffixOffset);

    void Add(const CalendarDate& date, const DayFrame& frame);

    // None when the clock kept the suffix's offset all through every day added.
    std::optional<Notice> Found() const;

private:
    struct Span {
        CalendarDate first;
        CalendarDate last;
        std::string offsets;  // "+02:00", or "+01:00 until 02:00, then +02:00" on a day of change
    };

    std::int64_t OffsetAt(Instant instant);

    std::string m_suffix;
    std::int32_t m_suffixOffset;
    std::vector<Span> m_spans;
    LocalTimeCache m_clock;
};

}  // namespace quorlin
