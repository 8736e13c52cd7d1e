#include "schedulecheck/CampaignRulesCheck.h"

#include "campaign/AdRulesText.h"
#include "schedule/ScheduleValueText.h"
#include "schedulecheck/ScheduleRules.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace quorlin {
namespace {

constexpr std::array<const char*, kDaysPerWeek> kDayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

enum class Breach { None, Flight, Weekday, Hours, Max, Group };

// The first rule the spot breaks, in the order the finding names them, or None.
Breach FindBreach(const CampaignRules::Entry& entry, const std::optional<CalendarDate>& date,
                  const std::optional<IsoDateTimeText>& availStart, std::int64_t play, bool groupmate)
{
    const AdRules& rules = entry.rules;
    if (date && !rules.InFlight(*date))
        return Breach::Flight;
    if (date && !rules.AllowsDate(*date))
        return Breach::Weekday;
    if (availStart && !entry.AllowsClock(availStart->local.time))
        return Breach::Hours;
    if (rules.max && play > *rules.max)
        return Breach::Max;
    return groupmate ? Breach::Group : Breach::None;
}

// What the finding says of the breach. Made only for the findings reported: a rule's text may be
// long, and a rule may be broken in every avail of a year of files.
std::string BreachText(Breach breach, const AdRules& rules, const std::optional<CalendarDate>& date,
                       std::int64_t play, std::string_view groupmate)
{
    switch (breach) {
    case Breach::Flight: {
        std::string flight = rules.from ? "from=" + DateText(*rules.from) : std::string();
        if (rules.to)
            flight += (flight.empty() ? "to=" : " to=") + DateText(*rules.to);
        return "its flight " + flight + " does not hold the broadcast date " + DateText(*date);
    }
    case Breach::Weekday:
        return "its days=" + DaysText(rules.days) + " do not hold the broadcast date " + DateText(*date) +
            ", a " + kDayNames[static_cast<std::size_t>(WeekdayIndex(*date))];
    case Breach::Hours: return "its hours=" + QuotedHoursText(rules.hours) + " do not hold the avail's start";
    case Breach::Max:
        return "it is play " + std::to_string(play) +
            " of the ad in this schedule, beyond its max=" + std::to_string(*rules.max);
    case Breach::Group:
        return "'" + std::string(groupmate) + "' of its group=" + QuotedGroupText(rules.group) +
            " plays before it in this avail";
    case Breach::None: break;
    }
    return {};
}

}  // namespace

void CheckCampaignRules(const std::string& path, const ScheduleDocument& document, const CampaignRules& rules,
                        ScheduleCheckReport& report)
{
    if (rules.Empty())
        return;
    const std::optional<CalendarDate> date = ParseBroadcastDate(document.root.Value("broadcastDate"));
    std::map<std::string, std::int64_t, std::less<>> plays;
    // Per group number, the avail its first ad played in and that ad: the names point into the
    // document, which outlives the check.
    std::vector<std::int64_t> groupAvail(rules.GroupCount(), 0);
    std::vector<std::string_view> groupFirst(rules.GroupCount());
    std::int64_t availNumber = 0;
    int findings = 0;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        ++availNumber;
        const std::string_view startText = avail.node.Value("availStart");
        const std::optional<IsoDateTimeText> start = ParseIsoDateTime(startText);
        for (const ScheduleSpot& spot : avail.spots) {
            const std::string_view ad = spot.node.Value("spotId");
            auto counted = plays.find(ad);
            if (counted == plays.end())
                counted = plays.emplace(std::string(ad), 0).first;
            const std::int64_t play = ++counted->second;
            const CampaignRules::Entry* entry = rules.Find(ad);
            if (!entry)
                continue;
            std::optional<std::string_view> groupmate;
            if (entry->group >= 0) {
                const auto group = static_cast<std::size_t>(entry->group);
                if (groupAvail[group] == availNumber) {
                    groupmate = groupFirst[group];
                } else {
                    groupAvail[group] = availNumber;
                    groupFirst[group] = ad;
                }
            }
            const Breach breach = FindBreach(*entry, date, start, play, groupmate.has_value());
            if (breach == Breach::None || ++findings > kFindingsPerRule)
                continue;
            report.Add(path, spot.node.line, ScheduleRule::Campaign,
                       "the spot '" + std::string(ad) + "' at " + std::string(startText) + " breaks line " +
                           std::to_string(entry->line) + " of the campaign rules: " +
                           BreachText(breach, entry->rules, date, play, groupmate.value_or("")));
        }
    });
    if (findings > kFindingsPerRule) {
        report.Add(path, 0, ScheduleRule::Campaign,
                   std::to_string(findings - kFindingsPerRule) + " more like these");
    }
}

}  // namespace quorlin
