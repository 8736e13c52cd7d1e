#include "schedulecheck/CampaignRulesCheck.h"

#include "campaign/RuleKeys.h"
#include "schedule/AvailInstantReader.h"
#include "schedule/LocalClockInstants.h"
#include "schedule/ScheduleValueText.h"
#include "schedulecheck/ScheduleRules.h"

#include <map>

namespace quorlin {
namespace {

// One ad of the schedule as its spots are met.
struct AdSoFar {
    const CampaignRules::Entry* entry = nullptr;  // the line it plays by; null: none
    std::int64_t plays = 0;
    std::optional<Instant> lastStart;  // of the avail of its last play
};

}  // namespace

void CheckCampaignRules(const std::string& path, const ScheduleDocument& document, const CampaignRules& rules,
                        ScheduleCheckReport& report)
{
    if (rules.Empty())
        return;
    const ScheduleNode& root = document.root;
    const std::optional<CalendarDate> date = ParseBroadcastDate(root.Value("broadcastDate"));
    // The avails' instants, for the time between two plays: on the day the clock goes back two
    // clock texts can be an hour apart that read the same.
    const std::vector<Instant> dayStarts = InstantsOfClockText(root.Value("begDateTime"));
    std::optional<AvailInstantReader> reader;
    if (!dayStarts.empty())
        reader.emplace(dayStarts.front());
    std::map<std::string, AdSoFar, std::less<>> ads;
    // Per group number, the avail its first ad played in and that ad: a group is looked up by its
    // number, never by its text, which may be long.
    std::vector<std::int64_t> groupAvail(rules.GroupCount(), 0);
    std::vector<const std::string*> groupFirst(rules.GroupCount(), nullptr);
    std::int64_t availNumber = 0;
    int findings = 0;
    const auto add = [&](int line, std::string message) {
        if (++findings <= kFindingsPerRule)
            report.Add(path, line, ScheduleRule::Campaign, std::move(message));
    };
    document.ForEachAvail([&](const ScheduleWindow& window, const ScheduleAvail& avail) {
        ++availNumber;
        const std::string_view startText = avail.node.Value("availStart");
        SpotFacts facts;
        facts.date = date;
        std::optional<TimeOfDay> clock;
        if (const std::optional<IsoDateTimeText> start = ParseIsoDateTime(startText))
            clock = start->local.time;
        std::optional<Instant> startInstant;
        if (reader) {
            const AvailInstantReader::Reading reading = reader->Next(window, avail);
            if (reading.outcome == AvailInstantReader::Outcome::Read)
                startInstant = reading.start;
        }
        for (const ScheduleSpot& spot : avail.spots) {
            const std::string_view name = spot.node.Value("spotId");
            auto [at, first] = ads.try_emplace(std::string(name));
            AdSoFar& ad = at->second;
            if (first)
                ad.entry = rules.RulesOf(name);
            facts.play = ++ad.plays;
            facts.sincePrevious.reset();
            if (startInstant && ad.lastStart)
                facts.sincePrevious = *startInstant - *ad.lastStart;
            ad.lastStart = startInstant;
            if (!ad.entry)
                continue;
            facts.groupmate = nullptr;
            if (const int group = ad.entry->group; group >= 0) {
                const auto g = static_cast<std::size_t>(group);
                if (groupAvail[g] == availNumber) {
                    facts.groupmate = groupFirst[g];
                } else {
                    groupAvail[g] = availNumber;
                    groupFirst[g] = &at->first;
                }
            }
            facts.inHours.reset();
            if (clock)
                facts.inHours = ad.entry->AllowsClock(*clock);
            const std::string breach = SpotBreach(ad.entry->rules, facts);
            if (!breach.empty())
                add(spot.node.line,
                    "the spot '" + std::string(name) + "' at " + std::string(startText) + " breaks line " +
                        std::to_string(ad.entry->line) + " of the campaign rules: " + breach);
        }
    });
    if (date) {
        // An order is judged by the day: more or fewer plays than ordered. An ad with a line of
        // its own and no play at all is judged too; the * line names no ad of its own.
        for (const auto& [name, entry] : rules.Entries()) {
            if (name != kEveryOtherAd && entry.rules.IsOrdered())
                ads.try_emplace(name, AdSoFar{&entry, 0, {}});
        }
        for (const auto& [name, ad] : ads) {
            if (!ad.entry)
                continue;
            const std::string breach = OrderBreach(ad.entry->rules, *date, ad.plays);
            if (breach.empty())
                continue;
            std::string finding = "'" + name;
            finding += "' breaks line " + std::to_string(ad.entry->line);
            finding += " of the campaign rules: " + breach;
            add(root.line, std::move(finding));
        }
    }
    if (findings > kFindingsPerRule) {
        report.Add(path, 0, ScheduleRule::Campaign,
                   std::to_string(findings - kFindingsPerRule) + " more like these");
    }
}

}  // namespace quorlin
