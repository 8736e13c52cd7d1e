/*
 * Turns the rules of one ad from the fields of its line into an AdRules value and back, and into
 * text for messages and for a person. The table behind RuleKeys() drives it: parsing looks each
 * key up there and lets the entry store the value, while formatting and describing ask the entries
 * in table order and drop empty answers. The day and hour texts made here are used in turn by the
 * table's own entries.
 */
#include "campaign/AdRulesText.h"

#include "campaign/RuleKeys.h"
#include "common/DisplayText.h"

#include <algorithm>
#include <set>

namespace quorlin {
namespace {

// The text starts as five colons, of which the one at index 2 stays. Takes 0 to 1440: 605 gives
// 10:05, and 1440, the end of a day, gives 24:00.
std::string ClockText(int minutes)
{
    std::string text(5, ':');
    text[0] = static_cast<char>('0' + minutes / 600);
    text[1] = static_cast<char>('0' + minutes / 60 % 10);
    text[3] = static_cast<char>('0' + minutes % 60 / 10);
    text[4] = static_cast<char>('0' + minutes % 10);
    return text;
}

std::string KeyList()
{
    std::string list;
    const std::span<const RuleKey> keys = RuleKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        list += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + std::string(keys[i].name);
    return list;
}

}  // namespace

std::string ParseAdRulesFields(std::string_view fields, AdRules& rules)
{
    rules = AdRules();
    // Holds addresses of table entries: a key is found at the same address each time, so a second
    // insert of it fails.
    std::set<const RuleKey*> seen;
    for (;;) {
        const std::size_t tab = fields.find('\t');
        const std::string_view field = TrimmedRuleText(fields.substr(0, tab));
        fields = tab == std::string_view::npos ? std::string_view() : fields.substr(tab + 1);
        if (!field.empty()) {
            const std::size_t equals = field.find('=');
            if (equals == std::string_view::npos)
                return "the field '" + std::string(field) + "' is not key=value";
            const std::string_view name = TrimmedRuleText(field.substr(0, equals));
            const RuleKey* key = FindRuleKey(name);
            if (!key)
                return "unknown key '" + std::string(name) + "'; the keys are " + KeyList();
            if (!seen.insert(key).second)
                return "'" + std::string(name) + "' is given twice";
            if (std::string what = key->parse(TrimmedRuleText(field.substr(equals + 1)), rules);
                !what.empty())
                return what;
        }
        // The TAB found above decides the end, not an empty rest: a TAB at the end of the line
        // brings one more pass, with an empty field that is skipped.
        if (tab == std::string_view::npos)
            break;
    }
    // Left until the last field is in, because keys come in any order: 'to' may be read before the
    // 'from' it is compared with.
    return CheckRuleCombination(rules);
}

std::string DaysText(std::uint8_t days)
{
    std::string text;
    // Each pass takes one whole run of set bits. Bits 0, 2, 5 and 6 (0x65) give day 0, day 2 and
    // the range 5 to 6. A run does not go round the end of the week: bits 6 and 0 come out as two
    // single days.
    for (int day = 0; day < kDaysPerWeek;) {
        if (!(days >> day & 1)) {
            ++day;
            continue;
        }
        int last = day;
        while (last + 1 < kDaysPerWeek && (days >> (last + 1) & 1))
            ++last;
        if (!text.empty())
            text += ',';
        text += DayName(day);
        if (last > day) {
            text += '-';
            text += DayName(last);
        }
        day = last + 1;
    }
    return text;
}

std::string HoursText(const std::vector<ClockRange>& hours)
{
    std::string text;
    for (const ClockRange& range : hours) {
        if (!text.empty())
            text += ',';
        text += ClockText(range.start) + '-' + ClockText(range.end);
    }
    return text;
}

std::string QuotedHoursText(const std::vector<ClockRange>& hours)
{
    // Each range takes 12 characters with its comma: the first ones give all that can be quoted.
    constexpr std::size_t kRangesQuoted = kLongestRuleQuoted / 11 + 1;
    if (hours.size() <= kRangesQuoted)
        return ShortenedForDisplay(HoursText(hours), kLongestRuleQuoted);
    // Ten ranges make 10 * 11 + 9 = 119 characters, already more than the 100 quoted, so the
    // ranges left out could not have shown.
    const std::vector<ClockRange> first(hours.begin(), hours.begin() + kRangesQuoted);
    return ShortenedForDisplay(HoursText(first) + ",", kLongestRuleQuoted);
}

std::string QuotedGroupText(const std::string& group)
{
    return ShortenedForDisplay(group, kLongestRuleQuoted);
}

std::string FormatAdRulesFields(const AdRules& rules)
{
    std::string text;
    for (const RuleKey& key : RuleKeys()) {
        // An empty value stands for a rule that is not set. A count of 0 has the text "0" and is
        // written.
        if (std::string value = key.value(rules); !value.empty())
            text += "\t" + std::string(key.name) + "=" + value;
    }
    return text;
}

std::string DescribeAdRules(const AdRules& rules)
{
    std::string text;
    for (const RuleKey& key : RuleKeys()) {
        if (std::string line = key.describe(rules); !line.empty())
            text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

}  // namespace quorlin
