#pragma once

#include "adlist/AdEntry.h"
#include "clock/LocalTime.h"
#include "plan/PlanAd.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorlin {

// An avail is filled by passes over the ad list; it ends when its budget is used up or after this
// many passes, so an ad that fits every time appears this many times.
inline constexpr std::size_t kAvailFillPasses = 10;

// The rotation: which rows of the ad list fill what the ordered spots of each avail leave of its
// budget, in order. Rows are tried cyclically from the avail's lead row, and a row is taken when
// its duration fits the seconds left and its ad may play there by its campaign rules (flight,
// weekdays, hours, max, apart, and no ad of its group in the avail yet); a row that may not play,
// and every row of an ordered ad, is skipped as one that does not fit. The avail ends when its
// budget is used up or after kAvailFillPasses passes over all rows.
//
// Groups take turns: when the rotation reaches a row that may play and fits, and its group has no
// ad in the avail yet, the group's place goes to whichever member of the group may play there and
// fits, the one that has waited longest since its last play that day (one that has not played yet
// first; between those, the one whose first row comes first), and the rotation goes on from the
// row after the one it reached. Without rules that is the whole fill, and no rule is looked at.
class AvailFill {
public:
    // The ads and rows must outlive the fill. adOfRow: the ad of each row; groups: how many groups
    // the ads name.
    AvailFill(std::span<const AdEntry> rows, std::span<const std::size_t> adOfRow,
              std::span<const PlanAd> ads, std::size_t groups);

    // Before each day: its broadcast date.
    void BeginDay(const CalendarDate& broadcastDate);

    // Appends the rotation's rows of the day's next avail to rows, starting with the lead row
    // first. The avail starts at that instant and local clock time; budgetLeft is what its ordered
    // spots leave, and orderedGroups the groups they hold.
    void Fill(std::size_t first, Instant start, const TimeOfDay& clock, std::int64_t budgetLeft,
              std::span<const int> orderedGroups, std::vector<std::size_t>& rows);

private:
    bool MayPlay(std::size_t ad, Instant start, const TimeOfDay& clock) const;
    // The member of the group that takes its place in the avail, or none.
    std::optional<std::size_t> TakeTurn(int group, Instant start, const TimeOfDay& clock,
                                        std::int64_t remaining) const;
    void Played(std::size_t ad, Instant start);

    std::span<const AdEntry> m_rows;
    std::span<const std::size_t> m_adOfRow;
    std::span<const PlanAd> m_ads;
    bool m_restricted = false;
    // The shortest row the rotation may take: once less than that is left, no row can fit.
    std::int64_t m_shortest = 0;
    // Per row: how many rows from it on are an ordered ad's, which the rotation never takes; they
    // are passed over at once, each still counting as a try.
    std::vector<std::size_t> m_orderedRun;
    std::vector<std::vector<std::size_t>> m_members;  // per group, its rotation ads by first row
    std::vector<char> m_allowedToday;  // per ad: flight and weekday of the broadcast date
    std::vector<std::int64_t> m_plays;  // per ad, today
    std::vector<Instant> m_lastStart;  // per ad, the avail of its last play today
    std::vector<std::int64_t> m_groupFilledIn;  // per group, the last avail a spot of it went into
    std::int64_t m_avail = 0;  // of the day, counted from 1
};

}  // namespace quorlin
