#pragma once

#include "clock/LocalTime.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorlin {

class ByteSink;
struct ScheduleDocumentParams;

// Told the decisions of a generation run as they are made: each day, and each avail of the day
// with the rows of the ad list that go into it, in the order a schedule document holds them. What
// it is told is exactly what the documents hold, without a character being formatted or read.
class ScheduleObserver {
public:
    virtual ~ScheduleObserver() = default;

    // A day begins. The parameters and the rows they name stay valid until EndDay.
    virtual void BeginDay(const ScheduleDocumentParams& params, const CalendarDate& broadcastDate) = 0;

    // The next avail of the day: its number (from 1), its start, the local clock time written for
    // it, and the rows of the ad list it holds, in the order they play (valid during the call).
    virtual void Avail(std::int64_t availNum, Instant start, const LocalDateTime& local,
                       std::span<const std::size_t> rows) = 0;

    virtual void EndDay() = 0;

    // Where a run that writes no files puts the document of its day `number` (from 1) as Generate
    // would write it; null, the default, when only the decisions are wanted, which is much faster.
    virtual ByteSink* DocumentOfDay(std::int64_t number)
    {
        (void)number;
        return nullptr;
    }
};

}  // namespace quorlin
