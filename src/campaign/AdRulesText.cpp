#include "campaign/AdRulesText.h"

#include "clock/LocalTime.h"
#include "common/DisplayText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace quorlin {
namespace {

constexpr std::array<std::string_view, kDaysPerWeek> kDayNames{"Mon", "Tue", "Wed", "Thu",
                                                               "Fri", "Sat", "Sun"};

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsDigits(std::string_view text)
{
    return !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int TwoDigits(std::string_view text)
{
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// Splits at commas; the items come trimmed.
template<typename Visit> bool ForEachItem(std::string_view list, Visit&& visit)
{
    for (;;) {
        const std::size_t comma = list.find(',');
        if (!visit(Trimmed(list.substr(0, comma))))
            return false;
        if (comma == std::string_view::npos)
            return true;
        list.remove_prefix(comma + 1);
    }
}

// YYYY-MM-DD of a real date.
std::optional<CalendarDate> ParseDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !IsDigits(text.substr(0, 4)) ||
        !IsDigits(text.substr(5, 2)) || !IsDigits(text.substr(8, 2)))
        return std::nullopt;
    const CalendarDate date{TwoDigits(text) * 100 + TwoDigits(text.substr(2)), TwoDigits(text.substr(5)),
                            TwoDigits(text.substr(8))};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        CivilFromDays(DaysFromCivil(date)) != date)
        return std::nullopt;
    return date;
}

std::optional<int> ParseDayName(std::string_view text)
{
    if (text.size() != 3)
        return std::nullopt;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i)
            same = same && (text[i] | 0x20) == (kDayNames[day][i] | 0x20);
        if (same)
            return day;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> ParseDays(std::string_view text)
{
    std::uint8_t days = 0;
    const bool sound = ForEachItem(text, [&](std::string_view item) {
        const std::size_t dash = item.find('-');
        const auto first = ParseDayName(Trimmed(item.substr(0, dash)));
        const auto last =
            dash == std::string_view::npos ? first : ParseDayName(Trimmed(item.substr(dash + 1)));
        if (!first || !last)
            return false;
        for (int day = *first;; day = (day + 1) % kDaysPerWeek) {  // a range may wrap: Fri-Mon
            days |= static_cast<std::uint8_t>(1 << day);
            if (day == *last)
                return true;
        }
    });
    return sound ? std::optional(days) : std::nullopt;
}

// HH:MM as minutes from midnight; 24:00 only where a range ends.
std::optional<int> ParseClock(std::string_view text, bool end)
{
    if (text.size() != 5 || text[2] != ':' || !IsDigits(text.substr(0, 2)) || !IsDigits(text.substr(3, 2)))
        return std::nullopt;
    const int hour = TwoDigits(text);
    const int minute = TwoDigits(text.substr(3));
    if (minute > 59 || hour > 24 || (hour == 24 && (!end || minute != 0)))
        return std::nullopt;
    return hour * 60 + minute;
}

std::optional<std::vector<ClockRange>> ParseHours(std::string_view text)
{
    std::vector<ClockRange> hours;
    const bool sound = ForEachItem(text, [&](std::string_view item) {
        const std::size_t dash = item.find('-');
        if (dash == std::string_view::npos)
            return false;
        const auto start = ParseClock(Trimmed(item.substr(0, dash)), false);
        const auto end = ParseClock(Trimmed(item.substr(dash + 1)), true);
        if (!start || !end)
            return false;
        hours.push_back({*start, *end});
        return true;
    });
    return sound ? std::optional(hours) : std::nullopt;
}

std::optional<std::int64_t> ParseCount(std::string_view text)
{
    std::int64_t value = 0;
    if (!IsDigits(text))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string ClockText(int minutes)
{
    std::string text(5, ':');
    text[0] = static_cast<char>('0' + minutes / 600);
    text[1] = static_cast<char>('0' + minutes / 60 % 10);
    text[3] = static_cast<char>('0' + minutes % 60 / 10);
    text[4] = static_cast<char>('0' + minutes % 10);
    return text;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

}  // namespace

std::string ParseAdRulesFields(std::string_view fields, AdRules& rules)
{
    rules = AdRules();
    std::string seen;  // the first letter of each key met: the six keys differ in it
    for (;;) {
        const std::size_t tab = fields.find('\t');
        const std::string_view field = Trimmed(fields.substr(0, tab));
        fields = tab == std::string_view::npos ? std::string_view() : fields.substr(tab + 1);
        if (!field.empty()) {
            const std::size_t equals = field.find('=');
            if (equals == std::string_view::npos)
                return "the field " + Quoted(field) + " is not key=value";
            const std::string_view key = Trimmed(field.substr(0, equals));
            const std::string_view value = Trimmed(field.substr(equals + 1));
            if (key != "from" && key != "to" && key != "days" && key != "hours" && key != "max" &&
                key != "group")
                return "unknown key " + Quoted(key) + "; the keys are from, to, days, hours, max and group";
            if (seen.find(key.front()) != std::string::npos)
                return Quoted(key) + " is given twice";
            seen += key.front();
            if (key == "from" || key == "to") {
                const auto date = ParseDate(value);
                if (!date)
                    return Quoted(key) + " must be a date written YYYY-MM-DD, not " + Quoted(value);
                (key == "from" ? rules.from : rules.to) = date;
            } else if (key == "days") {
                const auto days = ParseDays(value);
                if (!days)
                    return "'days' must be weekdays Mon to Sun or ranges such as Mon-Fri, separated by "
                           "commas, "
                           "not " +
                        Quoted(value);
                rules.days = *days;
            } else if (key == "hours") {
                const auto hours = ParseHours(value);
                if (!hours)
                    return "'hours' must be clock ranges such as 06:00-10:00 (00:00 to 24:00), separated by "
                           "commas, not " +
                        Quoted(value);
                rules.hours = *hours;
            } else if (key == "max") {
                const auto count = ParseCount(value);
                if (!count)
                    return "'max' must be a whole number of 0 or more, not " + Quoted(value);
                rules.max = count;
            } else {
                if (value.empty())
                    return "'group' must name a group";
                rules.group = std::string(value);
            }
        }
        if (tab == std::string_view::npos)
            break;
    }
    if (rules.from && rules.to && DaysFromCivil(*rules.to) < DaysFromCivil(*rules.from))
        return "'to' " + DateText(*rules.to) + " comes before 'from' " + DateText(*rules.from);
    return {};
}

std::string DaysText(std::uint8_t days)
{
    std::string text;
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
        text += kDayNames[day];
        if (last > day) {
            text += '-';
            text += kDayNames[last];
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
    if (rules.from)
        text += "\tfrom=" + DateText(*rules.from);
    if (rules.to)
        text += "\tto=" + DateText(*rules.to);
    if (rules.days != kEveryDay)
        text += "\tdays=" + DaysText(rules.days);
    if (!rules.hours.empty())
        text += "\thours=" + HoursText(rules.hours);
    if (rules.max)
        text += "\tmax=" + std::to_string(*rules.max);
    if (!rules.group.empty())
        text += "\tgroup=" + rules.group;
    return text;
}

std::string DescribeAdRules(const AdRules& rules)
{
    std::string text;
    const auto line = [&](const std::string& item) {
        if (!text.empty())
            text += '\n';
        text += item;
    };
    if (rules.from && rules.to)
        line("Flight: " + DateText(*rules.from) + " to " + DateText(*rules.to));
    else if (rules.from)
        line("Flight: from " + DateText(*rules.from));
    else if (rules.to)
        line("Flight: until " + DateText(*rules.to));
    if (rules.days != kEveryDay)
        line("Days: " + DaysText(rules.days));
    if (!rules.hours.empty()) {
        std::string hours = HoursText(rules.hours);
        for (std::size_t comma = hours.find(','); comma != std::string::npos;
             comma = hours.find(',', comma + 2))
            hours.insert(comma + 1, " ");
        line("Hours: " + hours);
    }
    if (rules.max)
        line("Plays per day: at most " + std::to_string(*rules.max));
    if (!rules.group.empty())
        line("Group: " + rules.group);
    return text;
}

}  // namespace quorlin
