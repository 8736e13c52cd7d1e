/*
 * Chooses rows of a cyclic list until an avail's seconds run out. The constructor works out what
 * holds for every day, BeginDay resets the per-day counters, and Fill then runs once per avail in
 * time order. Fill asks MayPlay about the reached row, lets TakeTurn hand a group's place to
 * another member, and records the choice through Played, whose counters steer the later avails of
 * that day.
 */
#include "plan/AvailFill.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace quorlin {

AvailFill::AvailFill(std::span<const AdEntry> rows, std::span<const std::size_t> adOfRow,
                     std::span<const PlanAd> ads, std::size_t groups)
    : m_rows(rows), m_adOfRow(adOfRow), m_ads(ads), m_members(groups), m_groupFilledIn(groups, 0)
{
    for (std::size_t ad = 0; ad < ads.size(); ++ad) {
        if (!ads[ad].rules)
            continue;
        // One ad with rules, even an ordered one, sends every avail through the checked branch of
        // Fill.
        m_restricted = true;
        if (ads[ad].group >= 0 && !ads[ad].ordered)
            m_members[static_cast<std::size_t>(ads[ad].group)].push_back(ad);
    }
    // Stays at the maximum when no row is open to the rotation, an empty list included, so Fill's
    // loop ends before it indexes a row or divides by n.
    m_shortest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!ads[adOfRow[row]].ordered)
            m_shortest = std::min<std::int64_t>(m_shortest, rows[row].Duration);
    }
    // Counted backwards, around the end of the list; a list of ordered ads alone takes nothing.
    const std::size_t n = rows.size();
    m_orderedRun.assign(n, 0);
    if (m_shortest != std::numeric_limits<std::int64_t>::max()) {
        // The second pass carries a run across the end of the list. For ordered, free, ordered,
        // the last row first gets 1, then 1 + 1 = 2 once row 0 is known.
        for (std::size_t pass = 0; pass < 2; ++pass) {
            for (std::size_t row = n; row-- > 0;) {
                m_orderedRun[row] = ads[adOfRow[row]].ordered ? 1 + m_orderedRun[(row + 1) % n] : 0;
            }
        }
    }
}

void AvailFill::BeginDay(const CalendarDate& broadcastDate)
{
    m_avail = 0;
    m_allowedToday.assign(m_ads.size(), 1);
    m_plays.assign(m_ads.size(), 0);
    m_lastStart.assign(m_ads.size(), 0);
    // Avail numbers restart each day, so old stamps must go; 0 matches no avail because Fill
    // increments m_avail before comparing.
    m_groupFilledIn.assign(m_groupFilledIn.size(), 0);
    for (std::size_t ad = 0; ad < m_ads.size(); ++ad) {
        if (const AdRules* rules = m_ads[ad].rules)
            m_allowedToday[ad] = !m_ads[ad].ordered && rules->AllowsDate(broadcastDate) ? 1 : 0;
    }
}

bool AvailFill::MayPlay(std::size_t ad, Instant start, const TimeOfDay& clock) const
{
    const PlanAd& a = m_ads[ad];
    if (!a.rules)
        return true;
    // m_lastStart means nothing until the ad has played that day, hence the test of m_plays before
    // the gap. Length is not checked here; callers do that.
    return m_allowedToday[ad] && a.rules->AllowsPlayAfter(m_plays[ad]) &&
        (a.group < 0 || m_groupFilledIn[static_cast<std::size_t>(a.group)] != m_avail) &&
        a.entry->AllowsClock(clock) && (m_plays[ad] == 0 || a.rules->AllowsGap(start - m_lastStart[ad]));
}

std::optional<std::size_t> AvailFill::TakeTurn(int group, Instant start, const TimeOfDay& clock,
                                               std::int64_t remaining) const
{
    std::optional<std::size_t> chosen;
    for (const std::size_t member : m_members[static_cast<std::size_t>(group)]) {
        if (m_ads[member].duration > remaining || !MayPlay(member, start, clock))
            continue;
        if (m_plays[member] == 0)
            return member;  // the first by row of those that have not played yet
        // With last starts of 400 and 1000, the member at 400 gets the turn.
        if (!chosen || m_lastStart[member] < m_lastStart[*chosen])
            chosen = member;
    }
    return chosen;
}

void AvailFill::Played(std::size_t ad, Instant start)
{
    const PlanAd& a = m_ads[ad];
    if (!a.rules)
        return;
    ++m_plays[ad];
    m_lastStart[ad] = start;
    if (a.group >= 0)
        m_groupFilledIn[static_cast<std::size_t>(a.group)] = m_avail;
}

void AvailFill::Fill(std::size_t first, Instant start, const TimeOfDay& clock, std::int64_t budgetLeft,
                     std::span<const int> orderedGroups, std::vector<std::size_t>& rows)
{
    ++m_avail;
    // Stamping these groups first keeps the rotation from adding a second ad of a group that an
    // ordered spot already holds.
    for (const int group : orderedGroups)
        m_groupFilledIn[static_cast<std::size_t>(group)] = m_avail;
    const std::size_t n = m_rows.size();
    const std::size_t limit = kAvailFillPasses * n;
    std::int64_t remaining = budgetLeft;  // 64 bits: negative durations make it grow
    std::size_t k = first;
    for (std::size_t tries = 0; tries < limit && remaining >= m_shortest;) {
        if (const std::size_t run = m_orderedRun[k]; run > 0) {
            tries += run;
            // A run of 3 reached at row 4 of 6 covers rows 4, 5 and 0, so the search goes on at
            // row 1.
            k = (k + run) % n;
            continue;
        }
        const std::int32_t d = m_rows[k].Duration;
        if (!m_restricted) {
            if (d <= remaining) {
                rows.push_back(k);
                remaining -= d;
                // Without this stop, rows of zero length would still fit an avail that is already
                // full.
                if (remaining <= 0)
                    break;
            }
        } else if (const std::size_t ad = m_adOfRow[k]; d <= remaining && MayPlay(ad, start, clock)) {
            std::size_t row = k;
            std::size_t player = ad;
            if (const int group = m_ads[ad].group; group >= 0) {
                // The reached row may play, so some member may: the group's turn goes to the one
                // that has waited longest.
                if (const std::optional<std::size_t> turn = TakeTurn(group, start, clock, remaining);
                    turn && *turn != ad) {
                    // TakeTurn compared the member's own duration, so its first row stands for it.
                    // If the turn falls to the reached ad, or to none, row k stays, since its own
                    // length was checked above.
                    player = *turn;
                    row = m_ads[*turn].firstRow;
                }
            }
            rows.push_back(row);
            Played(player, start);
            remaining -= m_rows[row].Duration;
            if (remaining <= 0)
                break;
        }
        ++tries;
        if (++k == n)
            k = 0;
    }
}

}  // namespace quorlin
