/*
 * Checks a finished schedule against the campaign rules by replaying its spots in document order.
 * CheckCampaignRules carries the state a rule needs, a play count per ad for the whole document
 * and the first ad of each group for the current avail, and passes it with the dates to Breach.
 * Breach returns the text of the first rule broken, or an empty string, and that text becomes the
 * end of the finding.
 */
#include "schedulecheck/CampaignRulesCheck.h"

#include "campaign/AdRulesText.h"
#include "schedule/ScheduleValueText.h"
#include "schedulecheck/ScheduleRules.h"

#include <array>
#include <map>

namespace quorlin {
namespace {

// Indexed by WeekdayIndex, so the order must match its numbering.
constexpr std::array<const char*, kDaysPerWeek> kDayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// What breaks the rules of one spot, or nothing.
std::string Breach(const AdRules& rules, const std::optional<CalendarDate>& date,
                   const std::optional<IsoDateTimeText>& availStart, std::int64_t play,
                   const std::string* groupmate)
{
    // A date or avail start that could not be parsed skips the checks that need it; the max and
    // group checks still run.
    if (date) {
        if (!rules.InFlight(*date)) {
            std::string flight = rules.from ? "from=" + DateText(*rules.from) : std::string();
            if (rules.to)
                flight += (flight.empty() ? "to=" : " to=") + DateText(*rules.to);
            return "its flight " + flight + " does not hold the broadcast date " + DateText(*date);
        }
        if (!rules.AllowsDate(*date)) {
            return "its days=" + DaysText(rules.days) + " do not hold the broadcast date " + DateText(*date) +
                ", a " + kDayNames[static_cast<std::size_t>(WeekdayIndex(*date))];
        }
    }
    if (availStart && !rules.AllowsClock(availStart->local.time))
        return "its hours=" + HoursText(rules.hours) + " do not hold the avail's start";
    // The play number counts from 1 and includes this spot, so with max=2 the third play is the
    // first one reported.
    if (rules.max && play > *rules.max)
        return "it is play " + std::to_string(play) +
            " of the ad in this schedule, beyond its max=" + std::to_string(*rules.max);
    if (groupmate)
        return "'" + *groupmate + "' of its group=" + rules.group + " plays before it in this avail";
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
    std::map<std::string, std::string> groupsInAvail;  // group key -> the first ad of it
    int findings = 0;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        // Groups are exclusive within one avail only, while the play counts run on through the
        // document.
        groupsInAvail.clear();
        const std::string_view startText = avail.node.Value("availStart");
        const std::optional<IsoDateTimeText> start = ParseIsoDateTime(startText);
        for (const ScheduleSpot& spot : avail.spots) {
            const std::string_view ad = spot.node.Value("spotId");
            const std::int64_t play = ++plays[std::string(ad)];
            const CampaignRules::Entry* entry = rules.Find(ad);
            if (!entry)
                continue;
            const std::string* groupmate = nullptr;
            if (!entry->rules.group.empty()) {
                // Registered before the other rules are judged, so a spot that breaks one of them
                // still holds its group's place. The first ad stays in the map: with A, B and C of
                // one group, both B and C are reported against A.
                const auto [at, first] =
                    groupsInAvail.try_emplace(GroupKey(entry->rules.group), std::string(ad));
                if (!first)
                    groupmate = &at->second;
            }
            const std::string breach = Breach(entry->rules, date, start, play, groupmate);
            // Findings past the limit are still counted, for the closing total; spots without a
            // breach do not reach the increment.
            if (breach.empty() || ++findings > kFindingsPerRule)
                continue;
            report.Add(path, spot.node.line, ScheduleRule::Campaign,
                       "the spot '" + std::string(ad) + "' at " + std::string(startText) + " breaks line " +
                           std::to_string(entry->line) + " of the campaign rules: " + breach);
        }
    });
    if (findings > kFindingsPerRule) {
        report.Add(path, 0, ScheduleRule::Campaign,
                   std::to_string(findings - kFindingsPerRule) + " more like these");
    }
}

}  // namespace quorlin
