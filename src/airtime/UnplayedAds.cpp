#include "airtime/UnplayedAds.h"

#include "campaign/AdRulesText.h"
#include "common/LeadingInteger.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleValueText.h"

#include <algorithm>
#include <set>

namespace quorlin {
namespace {

std::string FlightText(const AdRules& rules)
{
    std::string text;
    if (rules.from)
        text += "from=" + DateText(*rules.from);
    if (rules.to)
        text += std::string(text.empty() ? "" : " ") + "to=" + DateText(*rules.to);
    return text;
}

// Whether an avail of the run starts within the ad's hours on a date it may play. The days are
// framed as the run frames them: the first from the request's From time, the others from the day
// offset's.
bool SomeAvailInHours(const GenerationRequest& request, const CampaignRules::Entry& entry)
{
    const std::int32_t period = LeadingInteger(request.periodText);
    if (period <= 0)
        return true;  // no run to look at: nothing plain to say
    LocalTimeCache clock;
    TimeOfDay from = request.fromTime;
    for (CalendarDate date = request.firstDate; DaysFromCivil(date) <= DaysFromCivil(request.lastDate);
         date = AddDays(date, 1)) {
        const DayFrame day = MakeDayFrame(date, from, request.toTime);
        from = TimesForDayOffset(request.dayOffset).from;
        if (day.start >= day.end || !entry.rules.AllowsDate(clock.Convert(day.start).date))
            continue;
        for (Instant t = day.start; t < day.end; t += period) {
            if (entry.AllowsClock(clock.Convert(t).time))
                return true;
        }
    }
    return false;
}

// Why the rules keep the ad out of every avail of the run, or nothing when they need not.
std::string RulesReason(const GenerationRequest& request, const CampaignRules::Entry& entry)
{
    const AdRules& rules = entry.rules;
    if (rules.max && *rules.max == 0)
        return "its campaign rules say max=0";
    bool inFlight = false;
    bool onItsDays = false;
    for (CalendarDate date = request.firstDate; DaysFromCivil(date) <= DaysFromCivil(request.lastDate);
         date = AddDays(date, 1)) {
        if (rules.InFlight(date)) {
            inFlight = true;
            onItsDays = onItsDays || rules.AllowsDate(date);
        }
        if (onItsDays)
            break;
    }
    const std::string run = DateText(request.firstDate) + " to " + DateText(request.lastDate);
    if (!inFlight)
        return "its campaign rules give the flight " + FlightText(rules) + ", outside the run's dates " + run;
    const std::string days = "days=" + DaysText(rules.days);
    if (!onItsDays) {
        return rules.from || rules.to
            ? "its campaign rules give " + days + ", and no date of the run within its flight is such a day"
            : "its campaign rules give " + days + ", and no date of the run is such a day";
    }
    if (!SomeAvailInHours(request, entry))
        return "its campaign rules give hours=" + QuotedHoursText(rules.hours) +
            ", and no avail of the run starts within them on a day it may play";
    return {};
}

}  // namespace

std::vector<UnplayedAd> FindUnplayedAds(const GenerationRequest& request, const Airtime& airtime)
{
    const std::int64_t budget = LeadingInteger(request.spotBudgetText);
    std::vector<UnplayedAd> unplayed;
    std::set<std::string> named;
    for (const AdEntry& ad : request.ads) {
        // The airtime holds each ad under its name as the documents give it back.
        const auto total = airtime.AdTotals().find(XmlAttributeValueAsRead(ad.FileName));
        if ((total != airtime.AdTotals().end() && total->second.plays > 0) ||
            !named.insert(ad.FileName).second)
            continue;
        // A name listed twice may stand with two durations: the shorter one decides.
        std::int32_t shortest = ad.Duration;
        for (const AdEntry& other : request.ads) {
            if (other.FileName == ad.FileName)
                shortest = std::min(shortest, other.Duration);
        }
        UnplayedAd entry{ad.FileName, {}};
        if (shortest > budget) {
            entry.reason = "longer than the spot budget (" + std::to_string(shortest) + " s, the budget " +
                std::to_string(budget) + " s)";
        } else if (const CampaignRules::Entry* rules = request.rules.Find(ad.FileName)) {
            entry.reason = RulesReason(request, *rules);
        }
        unplayed.push_back(std::move(entry));
    }
    return unplayed;
}

std::string UnplayedAdsMessage(const std::vector<UnplayedAd>& ads)
{
    if (ads.empty())
        return {};
    std::string text =
        ads.size() == 1 ? "This ad never plays in the whole run:" : "These ads never play in the whole run:";
    for (const UnplayedAd& ad : ads)
        text += "\n'" + ad.name + "'" + (ad.reason.empty() ? "" : ": " + ad.reason);
    return text;
}

}  // namespace quorlin
