/*
 * Tallies plays per row of the ad list during a run and turns them into a DayAirtime when the day
 * ends. The order is BeginDay, the day's Avail calls, then EndDay: BeginDay clears the tally and
 * sizes it to the ad list, which the rows of Avail index unchecked.
 */
#include "airtime/AirtimeCounter.h"

#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleValueText.h"

namespace quorlin {

void AirtimeCounter::BeginDay(const ScheduleDocumentParams& params, const CalendarDate& broadcastDate)
{
    // Only the address is kept, so the params must outlive the day up to EndDay.
    m_params = &params;
    m_date = broadcastDate;
    m_avails = 0;
    m_plays.assign(params.ads.size(), 0);
}

void AirtimeCounter::Avail(std::int64_t, Instant, const LocalDateTime&, std::span<const std::size_t> rows)
{
    ++m_avails;
    for (const std::size_t row : rows)
        ++m_plays[row];
}

void AirtimeCounter::EndDay()
{
    const ScheduleDocumentParams& p = *m_params;
    DayAirtime day;
    day.date = m_date;
    day.zone = XmlAttributeValueAsRead(p.zoneId);
    day.avails = m_avails;
    day.spotBudget = p.spotBudget;
    for (std::size_t row = 0; row < p.ads.size(); ++row) {
        const std::int64_t plays = m_plays[row];
        if (plays == 0)
            continue;  // as a reader finds no spot of it
        // What a reader takes from the adId the writer formats for the row.
        const std::int64_t each = ParseAdIdSeconds(std::to_string(p.ads[row].Duration) + "sec").value_or(0);
        // Rows whose names read back alike add up in one entry.
        AirtimeCount& ad = day.ads[XmlAttributeValueAsRead(p.ads[row].FileName)];
        ad.plays += plays;
        ad.seconds += plays * each;
        day.spots.plays += plays;
        day.spots.seconds += plays * each;
    }
    m_airtime.AddDay(std::move(day));
}

}  // namespace quorlin
