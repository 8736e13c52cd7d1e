#pragma once

#include "campaign/AdRules.h"

#include <bitset>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

inline constexpr std::string_view kCampaignRulesFileName = "media.rules";

// The name of the line whose rules every ad without a line of its own takes.
inline constexpr std::string_view kEveryOtherAd = "*";

// The campaign rules of a media.rules file: each ad's rules by its file name, matched exactly as
// the media duration catalogue matches names (case and blanks count). An ad without rules may play
// in every avail.
class CampaignRules {
public:
    // What is worked out of the rules as an ad is added (its group's number, the minutes its hours
    // hold) is there so that a rule costs the same each time it is applied, however long its text.
    struct Entry {
        AdRules rules;
        int line = 0;  // of the file, 1 for the first; 0 when not from a file
        // The ad's group as a number, 0 for the first group named, the same for names that differ
        // only in ASCII case (GroupKey); -1 for none.
        int group = -1;
        // Bit m: an avail starting in minute m of the day may hold the ad, by rules.hours.
        std::bitset<kMinutesPerDay> minutes;

        // rules.AllowsClock, in one look.
        bool AllowsClock(const TimeOfDay& time) const;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The ad's own line; null when it has none.
    const Entry* Find(std::string_view ad) const;
    // The line the ad plays by: its own, or else the * line; null when neither is there. An own
    // line replaces the * line whole: nothing of the two is merged.
    const Entry* RulesOf(std::string_view ad) const;
    const std::map<std::string, Entry, std::less<>>& Entries() const { return m_ads; }
    bool Empty() const { return m_ads.empty(); }

    // False, changing nothing, when the ad has rules already.
    bool Add(std::string ad, AdRules rules, int line);

    // How many groups the entries name: their numbers run from 0 to this less one.
    std::size_t GroupCount() const { return m_groupNumbers.size(); }

    // Every group named, as first written, each group once (ASCII case ignored).
    std::vector<std::string> Groups() const;

    friend bool operator==(const CampaignRules&, const CampaignRules&) = default;

private:
    std::map<std::string, Entry, std::less<>> m_ads;
    std::map<std::string, int, std::less<>> m_groupNumbers;  // by GroupKey
};

}  // namespace quorlin
