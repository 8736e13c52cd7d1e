#pragma once

#include "campaign/AdRules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorlin {

// What is known of one spot of a schedule, for asking an ad's rules whether the spot breaks them.
struct SpotFacts {
    std::optional<CalendarDate> date;  // the schedule's broadcast date
    // Whether the rules' hours hold the avail's start as the clock shows it, looked up by the
    // caller (CampaignRules::Entry::AllowsClock, one look); empty when the start is unknown.
    std::optional<bool> inHours;
    std::int64_t play = 0;  // the spot's play of its ad in the schedule, from 1
    std::optional<std::int64_t> sincePrevious;  // seconds since the ad's previous play started
    const std::string* groupmate = nullptr;  // an ad of its group earlier in the same avail
};

// What a run offers an ad, for asking its rules why it never plays.
struct RunFacts {
    CalendarDate first;  // the run's dates, both included
    CalendarDate last;
    // Whether an avail of the run starts within the ad's hours on a date it may play; left unset,
    // the hours are taken to hold one and give no reason.
    bool someAvailInHours = true;
};

// One key of a media.rules line, and everything the program knows of it: how it is read and
// written, how a person reads it, how a spot breaks it and why it can keep an ad off the air.
// Whether it allows an avail is the matching predicate of AdRules.
struct RuleKey {
    std::string_view name;
    // Reads the key's value into the rules: what is wrong with it, or empty.
    std::string (*parse)(std::string_view value, AdRules& rules);
    // The value the rules give the key as it is written; empty when they give none.
    std::string (*value)(const AdRules& rules);
    // Its line in a tool tip; empty when the rules give it no value.
    std::string (*describe)(const AdRules& rules);
    // Why a spot breaks the rule; empty when it does not, or the rule judges no single spot.
    std::string (*breach)(const AdRules& rules, const SpotFacts& facts);
    // Why the rule keeps the ad out of every avail of the run; empty when it does not.
    std::string (*neverPlays)(const AdRules& rules, const RunFacts& run);
};

// Every key, in the order a line is written.
std::span<const RuleKey> RuleKeys();
const RuleKey* FindRuleKey(std::string_view name);

// What is wrong with a line's keys taken together (an order beside a cap, say); empty when sound.
std::string CheckRuleCombination(const AdRules& rules);

// The first rule a spot breaks, said; empty when it breaks none.
std::string SpotBreach(const AdRules& rules, const SpotFacts& facts);

// Why a day's plays break the ad's order, said; empty when they match it or it has none.
std::string OrderBreach(const AdRules& rules, const CalendarDate& date, std::int64_t plays);

// Why the rules keep the ad out of every avail of the run; empty without a plain reason.
std::string NeverPlaysReason(const AdRules& rules, const RunFacts& run);

// A field, key or value of a media.rules line without the spaces around it.
std::string_view TrimmedRuleText(std::string_view text);

// "0:30", "24:00": a length of time in minutes as apart= takes it.
std::string ApartText(int minutes);

}  // namespace quorlin
