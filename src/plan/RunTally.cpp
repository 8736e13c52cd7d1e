/*
 * Adds up planned days ad by ad and words the outcome as notices. Each call of Add folds one day's
 * spots, avails and shortfalls into vectors indexed like the planner's ads, with AdOfRow leading
 * from a list row to its ad. Shortfall texts are made at once, while the day's plan is at hand.
 * Unplayed and Notices only read the totals, so they speak of the days added so far and can be
 * asked again after more days.
 */
#include "plan/RunTally.h"

#include "campaign/AdRulesText.h"
#include "campaign/RuleKeys.h"

#include <algorithm>

namespace quorlin {

// The verb follows the plays placed, not those ordered: with 1 placed of 3 and room for 1 avail,
// the text reads "1 of the 3 plays ordered was placed; its flight, weekdays and hours allow only 1
// avail that day."
std::string ShortfallText(const std::string& ad, const CalendarDate& date, const Shortfall& shortfall,
                          const AdRules& rules)
{
    std::string why;
    switch (shortfall.reason) {
    case ShortfallReason::FewerAvails:
        why = shortfall.room == 0 ? "its flight, weekdays and hours allow no avail that day"
                                  : "its flight, weekdays and hours allow only " +
                std::to_string(shortfall.room) + " avail" + (shortfall.room == 1 ? "" : "s") + " that day";
        break;
    case ShortfallReason::Apart:
        why = "its apart=" + ApartText(rules.apart.value_or(0)) + " leaves room for only " +
            std::to_string(shortfall.room) + " play" + (shortfall.room == 1 ? "" : "s") + " that day";
        break;
    case ShortfallReason::Full: why = "the avails it may take were full"; break;
    }
    return "'" + ad + "' on " + DateText(date) + ": " + std::to_string(shortfall.placed) + " of the " +
        std::to_string(shortfall.ordered) + " plays ordered " + (shortfall.placed == 1 ? "was" : "were") +
        " placed; " + why + ".";
}

RunTally::RunTally(const PlanInput& input, const DayPlanner& planner)
    : m_input(input), m_planner(planner), m_plays(planner.Ads().size(), 0),
      m_inHours(planner.Ads().size(), 0), m_shortOf(planner.Ads().size(), 0)
{}

void RunTally::Add(const DayPlan& plan)
{
    ++m_days;
    const std::vector<std::size_t>& adOfRow = m_planner.AdOfRow();
    // Plays are counted before the hours are looked at, so an ad that plays for the first time on
    // this day is already left out of the loop below.
    for (const std::size_t row : plan.spots)
        ++m_plays[adOfRow[row]];
    const std::vector<PlanAd>& ads = m_planner.Ads();
    // Only an ad that has not played yet can need it said why: the hours are looked at for those
    // alone, and once found to hold an avail, never again.
    for (std::size_t ad = 0; ad < ads.size(); ++ad) {
        const AdRules* rules = ads[ad].rules;
        // An ad that has played, or whose rules name no hours, keeps its flag as it stands, so a 0
        // does not by itself mean that its hours were missed.
        if (m_plays[ad] > 0 || m_inHours[ad] || !rules || rules->hours.empty() ||
            !rules->AllowsDate(plan.broadcastDate))
            continue;
        m_inHours[ad] = std::any_of(plan.avails.begin(), plan.avails.end(),
                                    [&](const PlannedAvail& avail) {
                                        return ads[ad].entry->AllowsClock(avail.local.time);
                                    })
            ? 1
            : 0;
    }
    for (const Shortfall& shortfall : plan.shortfalls) {
        // The ad of a shortfall must have rules, because they are dereferenced here for the text.
        const std::size_t ad = adOfRow[shortfall.row];
        m_shortOf[ad] = 1;
        m_shortfalls.push_back({NoticeKind::Shortfall,
                                ShortfallText(m_input.ads[shortfall.row].FileName, plan.broadcastDate,
                                              shortfall, *ads[ad].rules)});
    }
}

std::vector<UnplayedAd> RunTally::Unplayed() const
{
    const std::vector<PlanAd>& ads = m_planner.Ads();
    const std::vector<std::size_t>& adOfRow = m_planner.AdOfRow();
    std::vector<UnplayedAd> unplayed;
    // A run of no day plays nothing, and that is all there is to say of it: no ad is singled out.
    if (m_days == 0)
        return unplayed;
    for (std::size_t ad = 0; ad < ads.size(); ++ad) {
        if (m_plays[ad] > 0)
            continue;
        const std::string& name = m_input.ads[ads[ad].firstRow].FileName;
        // A name listed twice may stand with two durations: the shorter one decides.
        std::int32_t shortest = ads[ad].duration;
        // With rows of 30 s and 20 s and a budget of 25 s, the ad counts as 20 s long, so the
        // budget is not given as its reason.
        for (std::size_t row = 0; row < m_input.ads.size(); ++row) {
            if (adOfRow[row] == ad)
                shortest = std::min(shortest, m_input.ads[row].Duration);
        }
        UnplayedAd entry{name, {}};
        // The budget is tested first because it keeps an ad out whatever its rules say; an ad
        // exactly as long as the budget still fits. An ad that fits and has no rules keeps an
        // empty reason.
        if (shortest > m_input.spotBudget) {
            entry.reason = "longer than the spot budget (" + std::to_string(shortest) + " s, the budget " +
                std::to_string(m_input.spotBudget) + " s)";
        } else if (const AdRules* rules = ads[ad].rules) {
            const RunFacts run{m_input.firstDate, m_input.lastDate, m_inHours[ad] != 0};
            entry.reason = NeverPlaysReason(*rules, run);
            // The shortfalls are pointed to only when the rules themselves give no reason, so a
            // more direct cause is not hidden by them.
            if (entry.reason.empty() && m_shortOf[ad])
                entry.reason = "none of its ordered plays found room (see the shortfalls)";
        }
        unplayed.push_back(std::move(entry));
    }
    return unplayed;
}

std::vector<Notice> RunTally::Notices() const
{
    // A copy is extended, so the stored shortfalls stay as they are and a second call does not
    // repeat the closing notice.
    std::vector<Notice> notices = m_shortfalls;
    if (const std::string unplayed = UnplayedAdsMessage(Unplayed()); !unplayed.empty())
        notices.push_back({NoticeKind::NeverPlays, unplayed});
    return notices;
}

}  // namespace quorlin
