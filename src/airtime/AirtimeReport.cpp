/*
 * Lays an Airtime out as rows of text cells, all in the constructor; Text and Csv later only
 * choose columns and format the stored rows. Each day gives its ads and then a summary row, and
 * the totals follow in the same shape. The cells of every row stand in the order of Header, which
 * the column numbers rely on too.
 */
#include "airtime/AirtimeReport.h"

#include "airtime/TableText.h"
#include "schedule/ScheduleValueText.h"

#include <algorithm>
#include <set>

namespace quorlin {
namespace {

constexpr const char* kAllAds = "all ads";
constexpr const char* kTotal = "total";

// Marks a budget that is not known, so that a real budget of 0 still prints as 0 rather than
// blank.
constexpr std::int64_t kUnknown = -1;

std::string BudgetText(std::int64_t seconds)
{
    return seconds == kUnknown ? std::string() : std::to_string(seconds);
}

bool IsNumberColumn(std::size_t column)
{
    // Relies on the column order: everything from Plays onwards is treated as a number.
    return column >= AirtimeReport::Plays;
}

}  // namespace

const std::vector<std::string>& AirtimeReport::Header()
{
    static const std::vector<std::string> header{"date",    "zone",    "ad",     "plays",  "ordered",
                                                 "seconds", "share %", "avails", "budget", "fill %"};
    return header;
}

AirtimeReport::AirtimeReport(const Airtime& airtime) : m_hasOrders(airtime.HasOrders())
{
    // The plays ordered of one ad, or of all ads with an order; blank without one.
    const auto orderedOf = [](const std::map<std::string, std::int64_t>& ordered, const std::string& name) {
        const auto found = ordered.find(name);
        return found == ordered.end() ? std::string() : std::to_string(found->second);
    };
    const auto allOrdered = [](const std::map<std::string, std::int64_t>& ordered) {
        // Blank means that no ad has an order, while orders that are all 0 add up to "0".
        if (ordered.empty())
            return std::string();
        std::int64_t sum = 0;
        for (const auto& [name, plays] : ordered)
            sum += plays;
        return std::to_string(sum);
    };
    std::set<std::string> zones;
    for (const DayAirtime& day : airtime.Days()) {
        zones.insert(day.zone);
        const std::string date = DateText(day.date);
        for (const auto& [name, count] : day.ads) {
            // The share is of plays, not seconds: 3 plays of the day's 12 are a quarter, however
            // long the ads are. Avails and budget belong to the day as a whole, so their cells
            // stay blank here.
            AddRow({date, day.zone, name, std::to_string(count.plays), orderedOf(day.ordered, name),
                    std::to_string(count.seconds), PercentText(count.plays, day.spots.plays), "", "", ""},
                   false);
        }
        // The day's budget covers all its avails: 20 avails of 90 seconds make 1800, of which 1350
        // seconds aired fill three quarters.
        const std::int64_t budget = day.spotBudget ? day.avails * *day.spotBudget : kUnknown;
        AddRow({date, day.zone, kAllAds, std::to_string(day.spots.plays), allOrdered(day.ordered),
                std::to_string(day.spots.seconds), PercentText(day.spots.plays, day.spots.plays),
                std::to_string(day.avails), BudgetText(budget), PercentText(day.spots.seconds, budget)},
               true);
    }
    // The totals name a zone only when every day is of that one zone; with several zones, or no
    // days, the cell is blank.
    const std::string zone = zones.size() == 1 ? *zones.begin() : "";
    const AirtimeCount total = airtime.Total();
    // Taken before any total is added, so it is the index of the first total row.
    m_firstTotalRow = m_rows.size();
    for (const auto& [name, count] : airtime.AdTotals()) {
        AddRow({kTotal, zone, name, std::to_string(count.plays), orderedOf(airtime.OrderedTotals(), name),
                std::to_string(count.seconds), PercentText(count.plays, total.plays), "", "", ""},
               false);
    }
    // A single day of unknown budget leaves the total budget blank, even where other days show
    // theirs.
    const std::int64_t budget = airtime.BudgetSeconds().value_or(kUnknown);
    AddRow({kTotal, zone, kAllAds, std::to_string(total.plays), allOrdered(airtime.OrderedTotals()),
            std::to_string(total.seconds), PercentText(total.plays, total.plays),
            std::to_string(airtime.Avails()), BudgetText(budget), PercentText(total.seconds, budget)},
           true);
}

void AirtimeReport::AddRow(std::vector<std::string> row, bool summary)
{
    // The two vectors grow together, so an index into one is valid for the other.
    m_rows.push_back(std::move(row));
    m_summary.push_back(summary);
}

std::vector<TableColumn> AirtimeReport::Columns() const
{
    std::vector<TableColumn> columns;
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        // Without orders only the column is left out; the rows keep their blank cell, so c still
        // indexes the full row.
        if (c != Ordered || m_hasOrders)
            columns.push_back({c, IsNumberColumn(c)});
    }
    return columns;
}

std::string AirtimeReport::Text() const
{
    return AlignedTable(Header(), m_rows, Columns());
}

std::string AirtimeReport::Csv() const
{
    return CsvTable(Header(), m_rows, Columns());
}

}  // namespace quorlin
