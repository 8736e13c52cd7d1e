#pragma once

#include "campaign/CampaignRules.h"

#include <cstddef>
#include <cstdint>

namespace quorlin {

// One ad of a plan: the rows of the list that share a file name are one ad, which its first row
// stands for wherever the plan itself chooses the row (an ordered spot, a group's turn).
struct PlanAd {
    std::size_t firstRow = 0;
    const AdRules* rules = nullptr;  // null: the ad may play in every avail
    const CampaignRules::Entry* entry = nullptr;  // the line of those rules: its hours in one look
    std::int32_t duration = 0;  // of its first row
    int group = -1;  // index of its group among the plan's groups; -1 for none
    bool ordered = false;  // it plays the plays an order places for it, never in the rotation
};

}  // namespace quorlin
