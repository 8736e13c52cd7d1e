/*
 * Turns the counts of a run's airtime and inventory into three filled table models: totals per ad,
 * ads by days, and days by clock hours. Small helpers make the cells, pairing the text shown with
 * the number it sorts by, and each builder pushes them in the order of its column enum, since the
 * tool tips test columns by those enums. Ordinary rows go in first and one summary row last, so a
 * row number leads back to the ad or day it came from. Each builder ends by giving its model a
 * function that writes tool tips on demand from what it captured.
 */
#include "ui/PreviewTables.h"

#include "airtime/TableText.h"
#include "app/QtConversion.h"
#include "ui/AdColours.h"
#include "ui/PreviewTableModel.h"
#include "ui/ToolTipText.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace quorlin {
namespace {

using Cell = PreviewTableModel::Cell;

constexpr const char* kAllAds = "all ads";

QString Name(const std::string& text)
{
    return ToQString(text);
}

// The braces fill Cell in the order of its fields: text, number, fill, swatch. The label flag left
// out stays false, so the figure is set on the right.
Cell Number(std::int64_t value)
{
    return {QString::number(value), static_cast<double>(value), {}, {}};
}

Cell Blank()
{
    return {QString(), std::nullopt, {}, {}};
}

// In per cent; the whole must be above 0.
double Share(std::int64_t part, std::int64_t whole)
{
    return 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// A share as PercentText writes it, sorting by its value; blank without a whole.
Cell Percent(std::int64_t part, std::int64_t whole)
{
    // Guards the division in Share(): a budget that isn't known comes in as 0 and gives an empty
    // cell instead of a false 0 %.
    if (whole <= 0)
        return Blank();
    return {ToQString(PercentText(part, whole)), Share(part, whole), {}, {}};
}

// The plays of an ad with an order against it: "3/4".
Cell AgainstOrder(std::int64_t plays, std::int64_t ordered)
{
    // Only the plays count for sorting: "3/4" and "3/10" both sort as 3.
    return {QStringLiteral("%1/%2").arg(plays).arg(ordered), static_cast<double>(plays), {}, {}};
}

// A cell short of its order: marked in a red that text stays readable on.
const QColor kShort(0xf4, 0xb6, 0xb6);

// A clock hour as the inventory's hover texts name it: "08:00 to 08:59".
QString ClockHour(int hour)
{
    return QStringLiteral("%1:00 to %1:59").arg(hour, 2, 10, QLatin1Char('0'));
}

// From an empty hour (orange: still to be sold) to a full one (teal).
QColor FillColour(double share)
{
    const QColor empty(0xf4, 0xa2, 0x61);
    const QColor middle(0xee, 0xe8, 0xd5);
    const QColor full(0x2a, 0x9d, 0x8f);
    // An hour filled beyond its budget has a share above 1 and stays at the full colour. Each half
    // of the range is then stretched to its own 0 to 1 in t: a share of 0.25 gives t = 0.5,
    // halfway from empty to middle, which is (241, 197, 155).
    const double s = std::clamp(share, 0.0, 1.0);
    const QColor& from = s < 0.5 ? empty : middle;
    const QColor& to = s < 0.5 ? middle : full;
    const double t = s < 0.5 ? s * 2 : (s - 0.5) * 2;
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

}  // namespace

QString DayLabel(const CalendarDate& date)
{
    return QLocale().dayName(ToQDate(date).dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
        ToQString(DateText(date));
}

PreviewTableModel* RunTotalsTable(const Airtime& airtime, const AdColours& colours, QWidget* parent)
{
    auto* table = new PreviewTableModel(
        {QStringLiteral("ad"), QStringLiteral("plays"), QStringLiteral("ordered"), QStringLiteral("short"),
         QStringLiteral("seconds"), QStringLiteral("share %"), QStringLiteral("fill %")},
        parent);
    const AirtimeCount total = airtime.Total();
    // Without a budget the 0 makes each fill % cell blank through Percent().
    const std::int64_t budget = airtime.BudgetSeconds().value_or(0);
    std::int64_t ordered = 0;
    std::int64_t shortOfOrders = 0;
    for (const auto& [name, count] : airtime.AdTotals()) {
        Cell ad{Name(name), std::nullopt, {}, colours.Of(name)};
        const auto order = airtime.OrderedTotals().find(name);
        const bool hasOrder = order != airtime.OrderedTotals().end();
        // Relies on ShortTotals() having an entry for each ad with an order, as at() throws for a
        // missing key. An ad without an order gets blank cells, not zeros, so that "nothing
        // ordered" and "nothing short" stay apart.
        const std::int64_t missing = hasOrder ? airtime.ShortTotals().at(name) : 0;
        ordered += hasOrder ? order->second : 0;
        shortOfOrders += missing;
        Cell shortCell = hasOrder ? Number(missing) : Blank();
        if (missing > 0)
            shortCell.fill = kShort;
        table->AddRow({std::move(ad), Number(count.plays), hasOrder ? Number(order->second) : Blank(),
                       std::move(shortCell), Number(count.seconds), Percent(count.plays, total.plays),
                       Percent(count.seconds, budget)});
    }
    const bool orders = airtime.HasOrders();
    // The share of all plays in all plays reads as the whole, or is blank when the run has no
    // plays.
    table->AddRow({{QString::fromLatin1(kAllAds), std::nullopt, {}, {}},
                   Number(total.plays),
                   orders ? Number(ordered) : Blank(),
                   orders ? Number(shortOfOrders) : Blank(),
                   Number(total.seconds),
                   Percent(total.plays, total.plays),
                   Percent(total.seconds, budget)},
                  true);
    // The row is the model's own, as added, not the place on the screen after sorting. The table
    // owns this function, so the captured table pointer lives as long as the function can be
    // called through it.
    table->SetToolTips([table, parent](int row, int column) -> QString {
        if (column != TotalsAd || table->IsSummary(row))
            return {};
        return ToolTipText(table->At(row, column).text, parent);
    });
    return table;
}

PreviewTableModel* PlaysTable(const Airtime& airtime, const AdColours& colours, QWidget* parent)
{
    const std::vector<DayAirtime>& days = airtime.Days();
    QStringList header{QStringLiteral("ad"), QStringLiteral("total")};
    QStringList headerTips{QString(), QStringLiteral("The plays of the whole run")};
    for (const DayAirtime& day : days) {
        const QDate date = ToQDate(day.date);
        // The line break puts the weekday above the month and day, which keeps the columns narrow;
        // the whole date goes to the header's tool tip.
        header << QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char('\n') +
                date.toString(QStringLiteral("MM-dd"));
        headerTips << DayLabel(day.date);
    }
    auto* table = new PreviewTableModel(header, parent);
    table->SetHeaderToolTips(headerTips);
    // Gathered in the order the rows are added, so names[row] is the ad of that row when the tool
    // tip asks.
    std::vector<std::string> names;
    for (const auto& [name, count] : airtime.AdTotals()) {
        names.push_back(name);
        std::vector<Cell> row{{Name(name), std::nullopt, {}, colours.Of(name)}};
        const auto order = airtime.OrderedTotals().find(name);
        if (order == airtime.OrderedTotals().end()) {
            row.push_back(Number(count.plays));
        } else {
            row.push_back(AgainstOrder(count.plays, order->second));
            if (airtime.ShortTotals().at(name) > 0)
                row.back().fill = kShort;
        }
        for (const DayAirtime& day : days) {
            const auto played = day.ads.find(name);
            // An ad not played on a day has no entry there and counts as 0 plays, so an order for
            // that day still shows, as "0/4".
            const std::int64_t plays = played == day.ads.end() ? 0 : played->second.plays;
            const auto dayOrder = day.ordered.find(name);
            // Orders are looked up day by day: an ad with an order for the run shows a plain count
            // on a day that has none of its own.
            if (dayOrder == day.ordered.end()) {
                row.push_back(Number(plays));
                continue;
            }
            row.push_back(AgainstOrder(plays, dayOrder->second));
            if (day.ShortOf(name) > 0)
                row.back().fill = kShort;
        }
        table->AddRow(std::move(row));
    }
    std::vector<Cell> all{{QString::fromLatin1(kAllAds), std::nullopt, {}, {}},
                          Number(airtime.Total().plays)};
    for (const DayAirtime& day : days)
        all.push_back(Number(day.spots.plays));
    table->AddRow(std::move(all), true);

    table->SetToolTips([table, names, &airtime, parent](int row, int column) -> QString {
        if (column < PlaysFirstDay)
            return column == PlaysAd ? ToolTipText(table->At(row, column).text, parent) : QString();
        // The day columns follow Days() one for one from PlaysFirstDay, so column 2 is the first
        // day and column 4 the third.
        const DayAirtime& day = airtime.Days()[static_cast<std::size_t>(column - PlaysFirstDay)];
        // Must come before names[row] is read: the summary row lies one past the last name.
        if (table->IsSummary(row))
            return QStringLiteral("%1: %2 plays, %3 s")
                .arg(DayLabel(day.date))
                .arg(day.spots.plays)
                .arg(day.spots.seconds);
        const std::string& name = names[static_cast<std::size_t>(row)];
        const auto played = day.ads.find(name);
        const AirtimeCount count = played == day.ads.end() ? AirtimeCount{} : played->second;
        QString tip = QStringLiteral("%1 on %2: %3 plays, %4 s")
                          .arg(Name(name), DayLabel(day.date))
                          .arg(count.plays)
                          .arg(count.seconds);
        if (const auto order = day.ordered.find(name); order != day.ordered.end()) {
            tip += QStringLiteral("; %1 ordered").arg(order->second);
            if (const std::int64_t missing = day.ShortOf(name); missing > 0)
                tip += QStringLiteral(", %1 short").arg(missing);
        }
        return tip;
    });
    return table;
}

PreviewTableModel* InventoryTable(const Inventory& inventory, QWidget* parent)
{
    const std::vector<InventoryDay>& days = inventory.Days();
    // The hours from where the later days begin: a broadcast day's own order.
    const int firstHour = days.empty() || days.back().hours.empty() ? 0 : days.back().hours.front().hour;
    // The clock hour shown in each hour column. If the last day starts at 6, this holds 6, 7 and
    // on to 23, then 0 to 5; with no days or no hours it starts at 0. Sums are kept by clock hour,
    // and this array alone turns them into columns.
    std::array<int, 24> hourAt{};
    QStringList header{QStringLiteral("date")};
    QStringList headerTips{QString()};
    for (int i = 0; i < 24; ++i) {
        hourAt[static_cast<std::size_t>(i)] = (firstHour + i) % 24;
        header << QStringLiteral("%1").arg(hourAt[static_cast<std::size_t>(i)], 2, 10, QLatin1Char('0'));
        headerTips << ClockHour(hourAt[static_cast<std::size_t>(i)]);
    }
    header << QStringLiteral("fill %") << QStringLiteral("offered") << QStringLiteral("filled")
           << QStringLiteral("unfilled");
    headerTips << QStringLiteral("The share of the day's budget filled")
               << QStringLiteral("Seconds of the day's avails' budget")
               << QStringLiteral("Seconds of the day's spots") << QStringLiteral("Seconds left to sell");
    auto* table = new PreviewTableModel(header, parent);
    table->SetHeaderToolTips(headerTips);

    struct Sum {
        std::int64_t avails = 0;
        std::int64_t offered = 0;
        std::int64_t filled = 0;
        Sum& operator+=(const Sum& other)
        {
            avails += other.avails;
            offered += other.offered;
            filled += other.filled;
            return *this;
        }
    };
    // Fill %, offered, filled, unfilled of a sum.
    const auto totals = [](const Sum& sum, std::vector<Cell>& row) {
        row.push_back(Percent(sum.filled, sum.offered));
        row.push_back(Number(sum.offered));
        row.push_back(Number(sum.filled));
        row.push_back(Number(sum.offered - sum.filled));
    };
    // Blank means no avail at all. Avails with no seconds offered show the seconds filled,
    // uncoloured, as no share can be taken. Otherwise 90 s of 120 s gives a share of 0.75, the
    // text "75" and a colour halfway from middle to full; sorting uses the unrounded figure.
    const auto hourCell = [](const Sum& sum) {
        if (sum.avails == 0)
            return Blank();
        if (sum.offered <= 0)
            return Number(sum.filled);
        const double share = static_cast<double>(sum.filled) / static_cast<double>(sum.offered);
        return Cell{QString::number(std::lround(100.0 * share)), 100.0 * share, FillColour(share), {}};
    };
    std::array<Sum, 24> run{};
    std::vector<std::array<Sum, 24>> perDay;
    for (const InventoryDay& day : days) {
        std::array<Sum, 24> hours{};
        Sum sum;
        for (const InventoryHour& hour : day.hours) {
            // Indexed by clock hour, which must be 0 to 23. Entries of the same hour within a day
            // add up, and an hour the day lacks keeps zero avails and so shows blank.
            Sum& at = hours[static_cast<std::size_t>(hour.hour)];
            at.avails += hour.avails;
            at.offered += day.Offered(hour).value_or(0);
            at.filled += hour.filled;
        }
        // Sorts by the day's number, so dates run in calendar order whatever the locale's weekday
        // names; the last field sets the text on the left in spite of that number.
        std::vector<Cell> row{
            {DayLabel(day.date), static_cast<double>(DaysFromCivil(day.date)), {}, {}, true}};
        for (const Sum& hour : hours)
            sum += hour;
        for (const int hour : hourAt) {
            const Sum& at = hours[static_cast<std::size_t>(hour)];
            row.push_back(hourCell(at));
            run[static_cast<std::size_t>(hour)] += at;
        }
        totals(sum, row);
        table->AddRow(std::move(row));
        // One entry per row and in row order, still by clock hour, for the tool tips below.
        perDay.push_back(hours);
    }
    Sum all;
    for (const Sum& hour : run)
        all += hour;
    std::vector<Cell> last{{QStringLiteral("run"), std::nullopt, {}, {}}};
    for (const int hour : hourAt)
        last.push_back(hourCell(run[static_cast<std::size_t>(hour)]));
    // The run's fill comes from the summed seconds, not from the days' percentages: 30 of 60 s and
    // 60 of 240 s make 90 of 300 s, 30 %, where the mean of 50 % and 25 % would be 37.5 %.
    totals(all, last);
    table->AddRow(std::move(last), true);

    // The sums are locals, so they are moved or copied into the function; days refers to the
    // inventory's own list and is read on each hover.
    table->SetToolTips([perDay = std::move(perDay), run, hourAt, &days](int row, int column) -> QString {
        if (column < InventoryFirstHour || column >= InventoryFill)
            return {};
        const int hour = hourAt[static_cast<std::size_t>(column - InventoryFirstHour)];
        // The rows past the days are the summary row, which has no entry in perDay or days.
        const bool whole = row >= static_cast<int>(perDay.size());
        const Sum& sum = whole ? run[static_cast<std::size_t>(hour)]
                               : perDay[static_cast<std::size_t>(row)][static_cast<std::size_t>(hour)];
        const QString when = ClockHour(hour);
        const QString what = whole
            ? QStringLiteral("The whole run, %1").arg(when)
            : QStringLiteral("%1, %2").arg(DayLabel(days[static_cast<std::size_t>(row)].date), when);
        if (sum.avails == 0)
            return QStringLiteral("%1: no avail").arg(what);
        return QStringLiteral("%1: %2 %3, %4 s offered, %5 s filled, %6 s unfilled")
            .arg(what)
            .arg(sum.avails)
            .arg(sum.avails == 1 ? QStringLiteral("avail") : QStringLiteral("avails"))
            .arg(sum.offered)
            .arg(sum.filled)
            .arg(sum.offered - sum.filled);
    });
    return table;
}

}  // namespace quorlin
