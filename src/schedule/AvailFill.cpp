/*
 * Picks the rows of each avail by walking the ad list in a circle. BeginDocument comes first: it
 * looks up every row's rules once and resets the counts. Fill is then called once per avail in
 * playing order, since daily maximums and group turns depend on what earlier calls took.
 */
#include "schedule/AvailFill.h"

#include <map>
#include <string>

namespace quorlin {

void AvailFill::BeginDocument(std::span<const AdEntry> ads, const CampaignRules* rules,
                              const CalendarDate& broadcastDate)
{
    m_ads = ads;
    m_avail = 0;
    m_restricted = false;
    m_rowRules.assign(ads.size(), RowRules());
    m_plays.clear();
    m_groupFilledIn.clear();
    if (!rules || rules->Empty())
        return;
    std::map<std::string_view, std::size_t> adIndex;
    std::map<int, int> groupIndex;  // the rules' group numbers, for those of this list
    for (std::size_t k = 0; k < ads.size(); ++k) {
        const CampaignRules::Entry* entry = rules->Find(ads[k].FileName);
        if (!entry || !entry->rules.RestrictsAnything())
            continue;
        RowRules& row = m_rowRules[k];
        row.rules = entry;
        row.allowedToday = entry->rules.AllowsDate(broadcastDate);
        // A new name gets the next free index and a repeated one its first: rows A, B, A get 0, 1,
        // 0, so both rows of A share one count.
        row.ad = adIndex.try_emplace(ads[k].FileName, adIndex.size()).first->second;
        if (entry->group >= 0)
            row.group =
                groupIndex.try_emplace(entry->group, static_cast<int>(groupIndex.size())).first->second;
        m_restricted = true;
    }
    m_plays.assign(adIndex.size(), 0);
    // Avails count from 1, so 0 marks a group that has not played yet.
    m_groupFilledIn.assign(groupIndex.size(), 0);
}

bool AvailFill::MayPlay(const RowRules& row, const TimeOfDay& availStart) const
{
    if (!row.rules)
        return true;
    // A group whose last spot went into the current avail is refused, which leaves it at most one
    // spot per avail.
    return row.allowedToday && (!row.rules->rules.max || m_plays[row.ad] < *row.rules->rules.max) &&
        (row.group < 0 || m_groupFilledIn[static_cast<std::size_t>(row.group)] != m_avail) &&
        row.rules->AllowsClock(availStart);
}

void AvailFill::Played(const RowRules& row)
{
    if (!row.rules)
        return;
    ++m_plays[row.ad];
    if (row.group >= 0)
        m_groupFilledIn[static_cast<std::size_t>(row.group)] = m_avail;
}

std::span<const std::size_t> AvailFill::Fill(std::size_t first, const TimeOfDay& availStart,
                                             std::int64_t budget)
{
    ++m_avail;
    m_rows.clear();
    const std::size_t n = m_ads.size();
    // An empty list gives a limit of 0, so no row is read; otherwise first must be a row of the
    // list.
    const std::size_t limit = kAvailFillPasses * n;
    std::int64_t remaining = budget;  // 64 bits: negative durations make it grow
    std::size_t k = first;
    for (std::size_t tries = 0; tries < limit;) {
        const std::int32_t d = m_ads[k].Duration;
        if (d <= remaining && (!m_restricted || MayPlay(m_rowRules[k], availStart))) {
            m_rows.push_back(k);
            if (m_restricted)
                Played(m_rowRules[k]);
            // With a budget of 60 and unrestricted ads of 30 and 40 s, row 0 leaves 30, row 1 does
            // not fit, and row 0 again leaves 0: the avail holds rows 0, 0.
            remaining -= d;
            if (remaining <= 0)
                break;
        }
        ++tries;
        if (++k == n)
            k = 0;
    }
    return m_rows;
}

}  // namespace quorlin
