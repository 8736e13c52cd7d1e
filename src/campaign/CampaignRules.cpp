#include "campaign/CampaignRules.h"

#include <algorithm>
#include <set>
#include <vector>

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

namespace {

// The minutes of a day in which the hours let an avail start: all of them without hours. A range's
// ends are whole minutes, so a second lies in it exactly when its minute does.
std::bitset<kMinutesPerDay> MinutesOfHours(const std::vector<ClockRange>& hours)
{
    std::bitset<kMinutesPerDay> minutes;
    if (hours.empty())
        return minutes.set();
    const auto setMinutes = [&](int from, int to) {
        for (int m = std::max(from, 0); m < std::min(to, kMinutesPerDay); ++m)
            minutes.set(static_cast<std::size_t>(m));
    };
    for (const ClockRange& range : hours) {
        if (range.end > range.start) {
            setMinutes(range.start, range.end);
        } else {
            setMinutes(range.start, kMinutesPerDay);
            setMinutes(0, range.end);
        }
        if (minutes.all())
            break;  // however many ranges follow
    }
    return minutes;
}

}  // namespace

bool CampaignRules::Entry::AllowsClock(const TimeOfDay& time) const
{
    const int minute = time.hour * 60 + time.minute;
    if (minute < 0 || minute >= kMinutesPerDay)
        return rules.AllowsClock(time);  // no clock time of a day, but answered as the rules would
    return minutes.test(static_cast<std::size_t>(minute));
}

bool CampaignRules::Add(std::string ad, AdRules rules, int line)
{
    if (m_ads.contains(ad))
        return false;
    int group = -1;
    if (!rules.group.empty()) {
        const int next = static_cast<int>(m_groupNumbers.size());
        group = m_groupNumbers.try_emplace(GroupKey(rules.group), next).first->second;
    }
    std::bitset<kMinutesPerDay> minutes = MinutesOfHours(rules.hours);
    return m_ads.try_emplace(std::move(ad), Entry{std::move(rules), line, group, minutes}).second;
}

std::vector<std::string> CampaignRules::Groups() const
{
    std::vector<const Entry*> byLine;
    for (const auto& [ad, entry] : m_ads)
        byLine.push_back(&entry);
    // Entries with equal line numbers, such as 0, come out in no fixed order.
    std::sort(byLine.begin(), byLine.end(), [](const Entry* a, const Entry* b) { return a->line < b->line; });
    std::vector<std::string> groups;
    std::set<std::string> keys;
    for (const Entry* entry : byLine) {
        // If GroupKey gives "Spring" and "SPRING" one key, the second insert fails and only the
        // first spelling is kept.
        if (!entry->rules.group.empty() && keys.insert(GroupKey(entry->rules.group)).second)
            groups.push_back(entry->rules.group);
    }
    return groups;
}

}  // namespace quorlin
