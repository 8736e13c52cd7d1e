#pragma once

#include "airtime/Airtime.h"
#include "airtime/Inventory.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace quorlin {

class AdColours;
class PreviewTableModel;

// A day as every part of the preview names it: the locale's short weekday and the date,
// "Tue 2017-12-05".
QString DayLabel(const CalendarDate& date);

// The preview's tables, made from the run's airtime and inventory, as children of the window they
// show in, whose tool tips break long names to its screen; every figure a number the table sorts
// by. The airtime and the inventory must outlive the tables.

// The whole run per ad, then all ads: plays, the plays ordered and short of the orders (columns
// RunTotalsColumn), seconds, the share of all plays and the share of the avails' budget filled.
enum RunTotalsColumn {
    TotalsAd,
    TotalsPlays,
    TotalsOrdered,
    TotalsShort,
    TotalsSeconds,
    TotalsShare,
    TotalsFill
};
PreviewTableModel* RunTotalsTable(const Airtime& airtime, const AdColours& colours, QWidget* parent);

// The ads by the days: a row per ad and one for all ads, the run's total first, then a column per
// day. An ad with an order shows its plays against the order ("3/4"), a day short of its order
// marked.
enum PlaysColumn { PlaysAd, PlaysTotal, PlaysFirstDay };
PreviewTableModel* PlaysTable(const Airtime& airtime, const AdColours& colours, QWidget* parent);

// The dates by the clock hours, in the order of the later days' hours from their start: each
// hour's share of the budget filled, coloured from empty to full; then the day's share and its
// seconds offered, filled and unfilled; a last row for the whole run.
enum InventoryColumn {
    InventoryDate,
    InventoryFirstHour,
    InventoryFill = InventoryFirstHour + 24,
    InventoryOffered,
    InventoryFilled,
    InventoryUnfilled
};
PreviewTableModel* InventoryTable(const Inventory& inventory, QWidget* parent);

}  // namespace quorlin
