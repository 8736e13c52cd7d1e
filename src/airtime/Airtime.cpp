/*
 * Counts one schedule document's plays and seconds per ad into a day record, then folds that
 * record into running totals. The document form of AddDay only builds the record; the DayAirtime
 * form is where totals grow and the day is stored, so both sources of days are treated alike.
 * DeclareAd fills in days already held and AddDay fills in later ones from m_declared, so the two
 * may be called in either order.
 */
#include "airtime/Airtime.h"

#include "airtime/DayOrder.h"
#include "common/SameText.h"

#include "schedule/ScheduleValueText.h"
#include "schedulecheck/SpotBudgetInference.h"

#include <algorithm>

namespace quorlin {

void Airtime::DeclareAd(const std::string& name)
{
    // Keeps counts already gathered: an ad declared after its first day does not lose its plays.
    m_adTotals.try_emplace(name);
    m_declared.insert(name);
    for (DayAirtime& day : m_days)
        day.ads.try_emplace(name);
}

void Airtime::AddDay(const ScheduleDocument& document, std::optional<std::int64_t> knownBudget,
                     const CampaignRules* rules)
{
    DayAirtime day;
    const ScheduleNode& root = document.root;
    const DocumentDate date = DateOfDocument(root);
    day.date = date.date;
    day.zone = root.Value("zoneName");
    // Counted by name first: a day holds few ads and many spots.
    std::vector<std::pair<std::string_view, AirtimeCount>> counts;
    // The place in counts of the previous spot's ad, so a run of spots of one ad needs no search.
    // It starts at 0 while counts is empty, hence the size check before it is used.
    std::size_t last = 0;
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        ++day.avails;
        for (const ScheduleSpot& spot : avail.spots) {
            // A spot whose adId yields no seconds still counts as a play, of 0 seconds.
            const std::int64_t seconds = ParseAdIdSeconds(spot.node.Value("adId")).value_or(0);
            const std::string_view name = spot.node.Value("spotId");
            if (last >= counts.size() || !SameText(counts[last].first, name)) {
                last = static_cast<std::size_t>(
                    std::find_if(counts.begin(), counts.end(),
                                 [&](const auto& c) { return SameText(c.first, name); }) -
                    counts.begin());
                if (last == counts.size())
                    counts.emplace_back(name, AirtimeCount{});
            }
            AirtimeCount& ad = counts[last].second;
            ++ad.plays;
            ad.seconds += seconds;
            ++day.spots.plays;
            day.spots.seconds += seconds;
        }
    });
    for (const auto& [name, count] : counts) {
        AirtimeCount& ad = day.ads[std::string(name)];
        ad.plays += count.plays;
        ad.seconds += count.seconds;
    }
    if (rules && date.isBroadcastDate) {
        // An ad with no order for the day gets no entry, which differs from an order of 0. The
        // first order entered for a name stays, so the second loop cannot replace what the first
        // found.
        const auto order = [&](const std::string& name, const AdRules& adRules) {
            if (const std::optional<std::int64_t> plays = adRules.OrderOfDay(day.date))
                day.ordered.try_emplace(name, *plays);
        };
        for (const auto& [name, count] : day.ads) {
            if (const CampaignRules::Entry* entry = rules->RulesOf(name))
                order(name, entry->rules);
        }
        // Adds ads with their own entry that have no spot in this document. kEveryOtherAd is
        // skipped because it names no single ad and would become a row of its own.
        for (const auto& [name, entry] : rules->Entries()) {
            if (name != kEveryOtherAd)
                order(name, entry.rules);
        }
    }
    if (knownBudget) {
        day.spotBudget = knownBudget;
    } else {
        day.spotBudget = InferSpotBudget(document);
    }
    AddDay(std::move(day));
}

void Airtime::AddDay(DayAirtime day)
{
    for (const std::string& name : m_declared)
        day.ads.try_emplace(name);
    for (const auto& [name, plays] : day.ordered) {
        m_adOrdered[name] += plays;
        // ShortOf counts a missing row as no plays, so it works before the row is made below. With
        // 5 ordered and 3 played the shortfall grows by 2; with 7 played it grows by 0, so a
        // surplus on one day never makes up for another.
        m_adShort[name] += day.ShortOf(name);
        if (plays > 0)
            day.ads.try_emplace(name);  // a shortfall of every play still has its row
    }
    for (const auto& [name, count] : day.ads) {
        AirtimeCount& total = m_adTotals[name];
        total.plays += count.plays;
        total.seconds += count.seconds;
    }
    // Must come last, since the day is moved from here.
    InsertInDayOrder(m_days, std::move(day));
}

AirtimeCount Airtime::Total() const
{
    AirtimeCount total;
    for (const DayAirtime& day : m_days) {
        total.plays += day.spots.plays;
        total.seconds += day.spots.seconds;
    }
    return total;
}

std::int64_t Airtime::Avails() const
{
    std::int64_t avails = 0;
    for (const DayAirtime& day : m_days)
        avails += day.avails;
    return avails;
}

// One day without a budget makes the whole sum unknown; no days at all give 0. Ten avails of 120
// seconds and five of 60 give 1500.
std::optional<std::int64_t> Airtime::BudgetSeconds() const
{
    std::int64_t seconds = 0;
    for (const DayAirtime& day : m_days) {
        if (!day.spotBudget)
            return std::nullopt;
        seconds += day.avails * *day.spotBudget;
    }
    return seconds;
}

}  // namespace quorlin
