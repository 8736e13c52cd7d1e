#pragma once

#include "campaign/AdRules.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorlin {

// The text forms of one ad's campaign rules: the fields of its line in media.rules, which people
// write too, and the summary a person reads.

// Reads the fields that follow the ad's name on its line: TAB-separated key=value pairs in any
// order, blanks around keys, values and list items ignored, empty fields skipped. Gives an empty
// text when they are sound, otherwise what is wrong with them (rules is then unspecified).
std::string ParseAdRulesFields(std::string_view fields, AdRules& rules);

// The fields as ParseAdRulesFields reads them, each behind a TAB, in the order of RuleKeys(); a rule
// that restricts nothing is left out.
std::string FormatAdRulesFields(const AdRules& rules);

// How much of a rule's text (its hours, its group) a message quotes: a file may give a rule of any
// length, and each message would repeat it whole.
inline constexpr std::size_t kLongestRuleQuoted = 100;

// The hours and the group as a message quotes them: their text, or as much of it as
// kLongestRuleQuoted holds followed by "..." (ShortenedForDisplay), at a cost that does not grow
// with their length.
std::string QuotedHoursText(const std::vector<ClockRange>& hours);
std::string QuotedGroupText(const std::string& group);

// "Mon-Fri", "Mon,Wed,Sat-Sun": runs of two or more days as ranges.
std::string DaysText(std::uint8_t days);

// "06:00-10:00,16:00-24:00".
std::string HoursText(const std::vector<ClockRange>& hours);

// One line per rule that restricts anything, for a person ("Days: Mon-Fri"); empty when none does.
std::string DescribeAdRules(const AdRules& rules);

}  // namespace quorlin
