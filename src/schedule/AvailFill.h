#pragma once

#include "adlist/AdEntry.h"
#include "campaign/CampaignRules.h"
#include "clock/LocalTime.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorlin {

// An avail is filled by passes over the ad list; it ends when its budget is used up or after this
// many passes, so an ad that fits every time appears this many times.
inline constexpr std::size_t kAvailFillPasses = 10;

// Decides which rows of the ad list go into each avail of a schedule document, in order: rows are
// tried cyclically from the avail's first row, and a row is taken when its duration fits the
// seconds left and its ad may play in this avail by its campaign rules; a row that may not play is
// skipped as one that does not fit. The avail ends when its budget is used up or after
// kAvailFillPasses passes. Without rules that is the whole fill, and no rule is looked at.
class AvailFill {
public:
    // Before each document: its ads, their rules (null: none) and its broadcast date. The rows
    // must outlive the document.
    void BeginDocument(std::span<const AdEntry> ads, const CampaignRules* rules,
                       const CalendarDate& broadcastDate);

    // The rows of the next avail of the document, which starts at that local clock time, in the
    // order they play. Valid until the next call.
    std::span<const std::size_t> Fill(std::size_t first, const TimeOfDay& availStart, std::int64_t budget);

private:
    // What the rules of one row come to in the document being written.
    struct RowRules {
        const CampaignRules::Entry* rules = nullptr;  // null: the row may play in every avail
        bool allowedToday = true;  // flight and weekday of the broadcast date
        std::size_t ad = 0;  // rows of one ad share its count of plays
        int group = -1;  // index into m_groupFilledIn; -1 for none
    };

    bool MayPlay(const RowRules& row, const TimeOfDay& availStart) const;
    void Played(const RowRules& row);

    std::span<const AdEntry> m_ads;
    bool m_restricted = false;
    std::vector<RowRules> m_rowRules;
    std::vector<std::int64_t> m_plays;  // per ad, in this document
    std::vector<std::int64_t> m_groupFilledIn;  // per group, the last avail a spot of it went into
    std::int64_t m_avail = 0;  // of the document, counted from 1
    std::vector<std::size_t> m_rows;
};

}  // namespace quorlin
