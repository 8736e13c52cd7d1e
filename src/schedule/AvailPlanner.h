#pragma once

#include "schedule/AvailFill.h"
#include "clock/LocalTime.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorlin {

struct ScheduleDocumentParams;

// Lays out the avails of one broadcast day and fills each one: an avail every period from the
// day's start while it starts strictly before the day's end, each led by the next row of the ad
// list (from the start row, wrapping), its rows chosen by AvailFill. The one place where a day's
// avails are decided, for the writer that formats them and for a run that only counts them.
class AvailPlanner {
public:
    struct Avail {
        std::int64_t number = 0;  // from 1
        Instant start = 0;
        LocalDateTime local;  // the local clock time written for it
        std::span<const std::size_t> rows;  // of the ad list, in the order they play
    };

    // Begins a day; the parameters must outlive it. Its broadcast date is the local date of its
    // start.
    void Begin(const ScheduleDocumentParams& params);
    const CalendarDate& BroadcastDate() const { return m_broadcastDate; }

    // The day's next avail, its rows valid until the next call; false when the day has no more.
    bool Next(Avail& avail);

    // The local clock of the day's instants, for the writer's other date-times.
    LocalTimeCache& Clock() { return m_clock; }

private:
    const ScheduleDocumentParams* m_params = nullptr;
    LocalTimeCache m_clock;
    AvailFill m_fill;
    CalendarDate m_broadcastDate;
    Instant m_next = 0;
    std::int64_t m_number = 0;
    std::size_t m_first = 0;  // the row that leads the next avail
};

}  // namespace quorlin
