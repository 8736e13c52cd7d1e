#include "campaign/CampaignRules.h"

#include <algorithm>
#include <set>

namespace quorlin {

const CampaignRules::Entry* CampaignRules::Find(std::string_view ad) const
{
    const auto found = m_ads.find(ad);
    return found == m_ads.end() ? nullptr : &found->second;
}

const CampaignRules::Entry* CampaignRules::RulesOf(std::string_view ad) const
{
    const Entry* own = Find(ad);
    return own ? own : Find(kEveryOtherAd);
}

bool CampaignRules::Add(std::string ad, AdRules rules, int line)
{
    return m_ads.try_emplace(std::move(ad), Entry{std::move(rules), line}).second;
}

std::vector<std::string> CampaignRules::Groups() const
{
    std::vector<const Entry*> byLine;
    for (const auto& [ad, entry] : m_ads)
        byLine.push_back(&entry);
    std::sort(byLine.begin(), byLine.end(), [](const Entry* a, const Entry* b) { return a->line < b->line; });
    std::vector<std::string> groups;
    std::set<std::string> keys;
    for (const Entry* entry : byLine) {
        if (!entry->rules.group.empty() && keys.insert(GroupKey(entry->rules.group)).second)
            groups.push_back(entry->rules.group);
    }
    return groups;
}

}  // namespace quorlin
