/*
 * Holds the table of rule keys and the judgements made with it. An entry joins a key's name to
 * functions that parse its value, write it back, describe it, say how one spot breaks it and say
 * why it keeps the ad out of a whole run; an empty text means there is nothing to say. SpotBreach
 * asks the entries in table order and NeverPlaysReason in an order of its own, both stopping at
 * the first reason. What concerns several keys at once, CheckRuleCombination and OrderBreach,
 * stands outside the table.
 */
#include "campaign/RuleKeys.h"

#include "campaign/AdRulesText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quorlin {

// Takes off spaces only; a TAB cannot turn up in a field, being what separates them. The result is
// a view into the caller's text and lasts no longer than that does.
std::string_view TrimmedRuleText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

namespace {

// False for an empty text, and for a sign: "-1" and "+1" are no counts here.
bool IsDigits(std::string_view text)
{
    return !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs at least two characters, both digits, and reads no further: the whole of "2024-05-06"
// gives 20.
int TwoDigits(std::string_view text)
{
    return (text[0] - '0') * 10 + (text[1] - '0');
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Splits at commas; the items come trimmed.
template<typename Visit> bool ForEachItem(std::string_view list, Visit&& visit)
{
    // An empty list still gives one empty item, and so does a comma at the end. The visitors here
    // refuse an empty item, so "Mon," is not a list of days.
    for (;;) {
        const std::size_t comma = list.find(',');
        if (!visit(TrimmedRuleText(list.substr(0, comma))))
            return false;
        if (comma == std::string_view::npos)
            return true;
        list.remove_prefix(comma + 1);
    }
}

// YYYY-MM-DD of a real date.
std::optional<CalendarDate> ParseDate(std::string_view text)
{
    // The length is tested first because the fixed positions after it rely on ten characters being
    // there.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !IsDigits(text.substr(0, 4)) ||
        !IsDigits(text.substr(5, 2)) || !IsDigits(text.substr(8, 2)))
        return std::nullopt;
    // The year is put together from two pairs: 2024 is 20 * 100 + 24.
    const CalendarDate date{TwoDigits(text) * 100 + TwoDigits(text.substr(2)), TwoDigits(text.substr(5)),
                            TwoDigits(text.substr(8))};
    // Going to a day number and back gives a real date, so a day its month does not have, such as
    // 2023-02-30, comes back different and is refused. Month and day are held to their lower and
    // upper bounds before that.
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
        const std::string_view name = DayName(day);
        bool same = true;
        // Setting bit 0x20 makes an ASCII capital small ('M' 0x4D becomes 0x6D), so MON, Mon and
        // mon are all the same day.
        for (std::size_t i = 0; i < 3; ++i)
            same = same && (text[i] | 0x20) == (name[i] | 0x20);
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
        const auto first = ParseDayName(TrimmedRuleText(item.substr(0, dash)));
        // A single day is a range that ends where it starts, so the loop below sets one bit for
        // it.
        const auto last =
            dash == std::string_view::npos ? first : ParseDayName(TrimmedRuleText(item.substr(dash + 1)));
        if (!first || !last)
            return false;
        // The end is tested after the bit is set, so both ends are included and the loop stops
        // within seven steps. From day 4 to day 0 it sets bits 4, 5, 6 and 0, which is 0x71. A day
        // named twice just sets its bit again.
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
    // 24:00 passes as an end and gives 1440, one past the last minute of the day. 24:01 is refused
    // everywhere.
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
        const auto start = ParseClock(TrimmedRuleText(item.substr(0, dash)), false);
        const auto end = ParseClock(TrimmedRuleText(item.substr(dash + 1)), true);
        if (!start || !end)
            return false;
        // Start and end are not compared: 22:00-02:00 is kept as 1320 to 120, and MinutesOfHours
        // takes an end that is not after its start as running over midnight. By the same rule
        // 06:00-06:00 covers the whole day.
        hours.push_back({*start, *end});
        return true;
    });
    // One bad item refuses the whole list; the ranges read before it are dropped.
    return sound ? std::optional(hours) : std::nullopt;
}

std::optional<std::int64_t> ParseCount(std::string_view text)
{
    std::int64_t value = 0;
    // from_chars would accept a minus sign, so the digits are checked first.
    if (!IsDigits(text))
        return std::nullopt;
    // A number too large for 64 bits gives an error here and is refused, not cut down to the
    // largest value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// H:MM or HH:MM, from 0:01 to 24:00, in minutes.
std::optional<int> ParseApart(std::string_view text)
{
    // The colon may stand at 1 or 2, with exactly two digits after it: "0:30" has it at 1 and is 4
    // long, "12:30" has it at 2 and is 5 long.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3 ||
        !IsDigits(text.substr(0, colon)) || !IsDigits(text.substr(colon + 1)))
        return std::nullopt;
    const int hours = colon == 1 ? text[0] - '0' : TwoDigits(text);
    const int minutes = TwoDigits(text.substr(colon + 1));
    const int total = hours * 60 + minutes;
    // Minutes over 59 are refused on their own, since 1:75 would otherwise pass as 135. A total of
    // 0 is refused too: a gap of nothing is no rule.
    if (minutes > 59 || total < 1 || total > kLongestApart)
        return std::nullopt;
    return total;
}

std::string FlightText(const AdRules& rules)
{
    std::string text;
    if (rules.from)
        text += "from=" + DateText(*rules.from);
    if (rules.to)
        text += std::string(text.empty() ? "" : " ") + "to=" + DateText(*rules.to);
    return text;
}

// The breach function of the keys that are not judged spot by spot under their own name: to, daily
// and total.
std::string None(const AdRules&, const SpotFacts&)
{
    return {};
}

// The same for a whole run: to is answered for by from, while apart and group limit plays beside
// other plays and give no reason here.
std::string NoReason(const AdRules&, const RunFacts&)
{
    return {};
}

// Whether some date of the run lies in the flight, and some such date on the ad's weekdays.
struct RunDates {
    bool inFlight = false;
    // Set only for a date inside the flight, so when this is true inFlight is true as well.
    bool onItsDays = false;
};

RunDates LookAtRunDates(const AdRules& rules, const RunFacts& run)
{
    RunDates found;
    // Goes through the run day by day, both ends included. A run whose last date is before its
    // first has no dates, and both answers stay false.
    for (CalendarDate date = run.first; DaysFromCivil(date) <= DaysFromCivil(run.last);
         date = AddDays(date, 1)) {
        if (rules.InFlight(date)) {
            found.inFlight = true;
            found.onItsDays = found.onItsDays || rules.AllowsDate(date);
        }
        // Neither answer can change any more, so a long run need not be walked to its end.
        if (found.onItsDays)
            break;
    }
    return found;
}

std::string RunText(const RunFacts& run)
{
    return DateText(run.first) + " to " + DateText(run.last);
}

// The keys, each said once. The order is the order a line is written in.
const std::array<RuleKey, 9> kKeys{{
    {"from",
     [](std::string_view value, AdRules& rules) -> std::string {
         // A bad value leaves the rule unset, and the text returned tells the caller not to use
         // the rules.
         rules.from = ParseDate(value);
         return rules.from ? std::string() : "'from' must be a date written YYYY-MM-DD, not " + Quoted(value);
     },
     [](const AdRules& rules) { return rules.from ? DateText(*rules.from) : std::string(); },
     [](const AdRules& rules) {
         // One line covers both ends of the flight; the entry for to speaks only when from is not
         // given, so the flight is not described twice.
         if (rules.from && rules.to)
             return "Flight: " + DateText(*rules.from) + " to " + DateText(*rules.to);
         return rules.from ? "Flight: from " + DateText(*rules.from) : std::string();
     },
     [](const AdRules& rules, const SpotFacts& facts) {
         // Without a broadcast date there is nothing to judge, and the spot passes.
         if (!facts.date || rules.InFlight(*facts.date))
             return std::string();
         return "its flight " + FlightText(rules) + " does not hold the broadcast date " +
             DateText(*facts.date);
     },
     [](const AdRules& rules, const RunFacts& run) {
         if (!rules.from && !rules.to)
             return std::string();
         if (LookAtRunDates(rules, run).inFlight)
             return std::string();
         return "its campaign rules give the flight " + FlightText(rules) + ", outside the run's dates " +
             RunText(run);
     }},
    {"to",
     [](std::string_view value, AdRules& rules) -> std::string {
         rules.to = ParseDate(value);
         return rules.to ? std::string() : "'to' must be a date written YYYY-MM-DD, not " + Quoted(value);
     },
     [](const AdRules& rules) { return rules.to ? DateText(*rules.to) : std::string(); },
     [](const AdRules& rules) {
         return rules.to && !rules.from ? "Flight: until " + DateText(*rules.to) : std::string();
     },
     None,  // the flight is judged whole, under from
     NoReason},
    {"days",
     [](std::string_view value, AdRules& rules) -> std::string {
         const auto days = ParseDays(value);
         if (!days)
             return "'days' must be weekdays Mon to Sun or ranges such as Mon-Fri, separated by commas, "
                    "not " +
                 Quoted(value);
         rules.days = *days;
         return {};
     },
     [](const AdRules& rules) { return rules.days != kEveryDay ? DaysText(rules.days) : std::string(); },
     [](const AdRules& rules) {
         return rules.days != kEveryDay ? "Days: " + DaysText(rules.days) : std::string();
     },
     [](const AdRules& rules, const SpotFacts& facts) {
         // A date outside the flight is left to from, so this speaks only when the weekday itself
         // is the cause.
         if (!facts.date || !rules.InFlight(*facts.date) || rules.AllowsDate(*facts.date))
             return std::string();
         return "its days=" + DaysText(rules.days) + " do not hold the broadcast date " +
             DateText(*facts.date) + ", a " + std::string(DayName(WeekdayIndex(*facts.date)));
     },
     [](const AdRules& rules, const RunFacts& run) {
         if (rules.days == kEveryDay)
             return std::string();
         const RunDates dates = LookAtRunDates(rules, run);
         // With no run date in the flight the reason is the flight's, which from gives; with a
         // date on the right weekday there is no reason at all.
         if (!dates.inFlight || dates.onItsDays)
             return std::string();
         const std::string days = "days=" + DaysText(rules.days);
         return rules.from || rules.to
             ? "its campaign rules give " + days + ", and no date of the run within its flight is such a day"
             : "its campaign rules give " + days + ", and no date of the run is such a day";
     }},
    {"hours",
     [](std::string_view value, AdRules& rules) -> std::string {
         const auto hours = ParseHours(value);
         if (!hours)
             return "'hours' must be clock ranges such as 06:00-10:00 (00:00 to 24:00), separated by commas, "
                    "not " +
                 Quoted(value);
         rules.hours = *hours;
         return {};
     },
     [](const AdRules& rules) { return HoursText(rules.hours); },
     [](const AdRules& rules) {
         if (rules.hours.empty())
             return std::string();
         std::string hours = HoursText(rules.hours);
         // Puts a blank after each comma for reading. The search goes on at comma + 2, past the
         // comma and the blank just inserted.
         for (std::size_t comma = hours.find(','); comma != std::string::npos;
              comma = hours.find(',', comma + 2))
             hours.insert(comma + 1, " ");
         return "Hours: " + hours;
     },
     [](const AdRules& rules, const SpotFacts& facts) {
         // When it is not known whether the avail starts in the hours, the spot counts as within
         // them.
         if (facts.inHours.value_or(true))
             return std::string();
         return "its hours=" + QuotedHoursText(rules.hours) + " do not hold the avail's start";
     },
     [](const AdRules& rules, const RunFacts& run) {
         // If no run date suits the flight and the weekdays, those rules are the cause and the
         // hours stay silent.
         if (rules.hours.empty() || !LookAtRunDates(rules, run).onItsDays || run.someAvailInHours)
             return std::string();
         return "its campaign rules give hours=" + QuotedHoursText(rules.hours) +
             ", and no avail of the run starts within them on a day it may play";
     }},
    {"max",
     [](std::string_view value, AdRules& rules) -> std::string {
         rules.max = ParseCount(value);
         return rules.max ? std::string() : "'max' must be a whole number of 0 or more, not " + Quoted(value);
     },
     [](const AdRules& rules) { return rules.max ? std::to_string(*rules.max) : std::string(); },
     [](const AdRules& rules) {
         return rules.max ? "Plays per day: at most " + std::to_string(*rules.max) : std::string();
     },
     [](const AdRules& rules, const SpotFacts& facts) {
         // A play equal to the cap is still allowed: with max=2 the third play is the first to
         // break it.
         if (!rules.max || facts.play <= *rules.max)
             return std::string();
         return "it is play " + std::to_string(facts.play) +
             " of the ad in this schedule, beyond its max=" + std::to_string(*rules.max);
     },
     [](const AdRules& rules, const RunFacts&) {
         return rules.max && *rules.max == 0 ? std::string("its campaign rules say max=0") : std::string();
     }},
    {"daily",
     [](std::string_view value, AdRules& rules) -> std::string {
         rules.daily = ParseCount(value);
         return rules.daily ? std::string()
                            : "'daily' must be a whole number of 0 or more, not " + Quoted(value);
     },
     [](const AdRules& rules) { return rules.daily ? std::to_string(*rules.daily) : std::string(); },
     [](const AdRules& rules) {
         return rules.daily ? "Plays a day: " + std::to_string(*rules.daily) : std::string();
     },
     None,  // an order is judged by the day's count (OrderBreach)
     [](const AdRules& rules, const RunFacts&) {
         return rules.daily && *rules.daily == 0 ? std::string("its campaign rules order daily=0")
                                                 : std::string();
     }},
    {"total",
     [](std::string_view value, AdRules& rules) -> std::string {
         rules.total = ParseCount(value);
         return rules.total ? std::string()
                            : "'total' must be a whole number of 0 or more, not " + Quoted(value);
     },
     [](const AdRules& rules) { return rules.total ? std::to_string(*rules.total) : std::string(); },
     [](const AdRules& rules) {
         return rules.total ? "Plays over the flight: " + std::to_string(*rules.total) : std::string();
     },
     None,
     [](const AdRules& rules, const RunFacts& run) {
         if (!rules.total)
             return std::string();
         // Answered before the dates are looked at, since an order of 0 gives no plays on whatever
         // day.
         if (*rules.total == 0)
             return std::string("its campaign rules order total=0");
         for (CalendarDate date = run.first; DaysFromCivil(date) <= DaysFromCivil(run.last);
              date = AddDays(date, 1)) {
             // One day of the run with a share is enough. A small total leaves days without any:
             // total=2 over ten days can give plays to two of them at most. A date with no order
             // counts as 0.
             if (rules.OrderOfDay(date).value_or(0) > 0)
                 return std::string();
         }
         if (!LookAtRunDates(rules, run).onItsDays)
             return std::string();  // the flight or the days say why
         return "its campaign rules share total=" + std::to_string(*rules.total) + " over the " +
             std::to_string(rules.FlightDays()) +
             " days of its flight, and none of its plays falls on the run's dates";
     }},
    {"apart",
     [](std::string_view value, AdRules& rules) -> std::string {
         rules.apart = ParseApart(value);
         return rules.apart ? std::string()
                            : "'apart' must be a time from 0:01 to 24:00 such as 0:30, not " + Quoted(value);
     },
     [](const AdRules& rules) { return rules.apart ? ApartText(*rules.apart) : std::string(); },
     [](const AdRules& rules) {
         return rules.apart ? "At least " + ApartText(*rules.apart) + " apart" : std::string();
     },
     [](const AdRules& rules, const SpotFacts& facts) {
         if (!facts.sincePrevious || rules.AllowsGap(*facts.sincePrevious))
             return std::string();
         // The gap is in seconds and the message in whole minutes. 1799 seconds give 0:29 with 59
         // left over, told as "0:29 and more", so that a gap just short of 0:30 is not shown as if
         // it were rounded.
         const std::int64_t minutes = *facts.sincePrevious / 60;
         return "it starts " + ApartText(static_cast<int>(minutes)) +
             (*facts.sincePrevious % 60 ? " and more" : "") +
             " after the ad's previous play in this schedule, closer than its apart=" +
             ApartText(*rules.apart);
     },
     NoReason},
    {"group",
     [](std::string_view value, AdRules& rules) -> std::string {
         // Refused because an empty group is how AdRules says that the ad has none.
         if (value.empty())
             return "'group' must name a group";
         rules.group = std::string(value);
         return {};
     },
     [](const AdRules& rules) { return rules.group; },
     [](const AdRules& rules) { return rules.group.empty() ? std::string() : "Group: " + rules.group; },
     [](const AdRules& rules, const SpotFacts& facts) {
         // Unset when no other ad of the group comes earlier in the avail.
         if (!facts.groupmate)
             return std::string();
         return "'" + *facts.groupmate + "' of its group=" + QuotedGroupText(rules.group) +
             " plays before it in this avail";
     },
     NoReason},
}};

}  // namespace

std::span<const RuleKey> RuleKeys()
{
    return kKeys;
}

const RuleKey* FindRuleKey(std::string_view name)
{
    // The match is exact, so "Max" is not a key. The pointer leads into a table that lasts as long
    // as the program, which lets ParseAdRulesFields tell repeated keys by address.
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const RuleKey& key) { return key.name == name; });
    return found == kKeys.end() ? nullptr : &*found;
}

std::string CheckRuleCombination(const AdRules& rules)
{
    // The same date for both is a flight of one day and passes.
    if (rules.from && rules.to && DaysFromCivil(*rules.to) < DaysFromCivil(*rules.from))
        return "'to' " + DateText(*rules.to) + " comes before 'from' " + DateText(*rules.from);
    // When both orders are given beside max, daily is the one named; the clash between the two
    // orders is left to the next test, which is reached once max is gone.
    if (rules.max && (rules.daily || rules.total))
        return std::string("'") + (rules.daily ? "daily" : "total") +
            "' and 'max' exclude each other: an order says how many plays, a cap only limits them";
    if (rules.daily && rules.total)
        return "'daily' and 'total' exclude each other: an order is plays a day or plays over the flight";
    // Has to come before the count of flight days below, which is meant for a flight with both
    // ends.
    if (rules.total && (!rules.from || !rules.to))
        return "'total' needs both 'from' and 'to': its plays are shared over the days of the flight";
    // A flight from a Monday to a Friday with days=Sat-Sun ends here: there is no day to share the
    // plays over.
    if (rules.total && rules.FlightDays() == 0)
        return "'total' has no day to play on: no date from 'from' to 'to' is one of its days=" +
            DaysText(rules.days);
    return {};
}

std::string SpotBreach(const AdRules& rules, const SpotFacts& facts)
{
    for (const RuleKey& key : kKeys) {
        // Only the first breach is told, in table order: a spot that breaks both its days and its
        // max is reported for its days.
        if (std::string breach = key.breach(rules, facts); !breach.empty())
            return breach;
    }
    return {};
}

std::string OrderBreach(const AdRules& rules, const CalendarDate& date, std::int64_t plays)
{
    const std::optional<std::int64_t> order = rules.OrderOfDay(date);
    // Too few plays and too many are both a breach. A date without an order is none, however often
    // the ad plays.
    if (!order || *order == plays)
        return {};
    // An order comes from daily or from total, so without daily the total is read unchecked.
    const std::string key =
        rules.daily ? "daily=" + std::to_string(*rules.daily) : "total=" + std::to_string(*rules.total);
    // The number after the key is this day's order: for a total it is the day's share, while the
    // brackets show the total over the flight.
    return "it plays " + std::to_string(plays) + " times in this schedule, its order (" + key + ") " +
        (*order == 1 ? "is 1 play" : "is " + std::to_string(*order) + " plays") + " on " + DateText(date);
}

std::string NeverPlaysReason(const AdRules& rules, const RunFacts& run)
{
    // The counts first: a rule that forbids every play is the plainest reason.
    for (const char* name : {"max", "daily", "total", "from", "days", "hours"}) {
        // The entry found is used without a null check, so each name in the list has to be a key
        // of the table. The keys left out, to, apart and group, are the ones that answer with
        // NoReason.
        if (std::string reason = FindRuleKey(name)->neverPlays(rules, run); !reason.empty())
            return reason;
    }
    return {};
}

std::string ApartText(int minutes)
{
    // Minutes are padded and hours are not, unlike the clock times of hours: 65 gives 1:05 and
    // 1440 gives 24:00. ParseApart reads this form back.
    const int m = minutes % 60;
    return std::to_string(minutes / 60) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

}  // namespace quorlin
