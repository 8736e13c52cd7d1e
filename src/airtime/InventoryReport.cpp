/*
 * Turns the inventory into rows of text once, at construction, so days added to the inventory
 * later do not appear; both output forms print those same rows through the same columns.
 */
#include "airtime/InventoryReport.h"

#include "airtime/TableText.h"

namespace quorlin {
namespace {

std::vector<TableColumn> Columns()
{
    std::vector<TableColumn> columns;
    // Cell numbers are the enum's values, so the enum, the header and the row built in the
    // constructor must keep the same order.
    for (std::size_t c = 0; c < InventoryReport::ColumnCount; ++c)
        columns.push_back({c, c != InventoryReport::Date});
    return columns;
}

}  // namespace

const std::vector<std::string>& InventoryReport::Header()
{
    static const std::vector<std::string> header{"date", "hour", "avails", "offered", "filled", "unfilled"};
    return header;
}

InventoryReport::InventoryReport(const Inventory& inventory)
{
    for (const InventoryDay& day : inventory.Days()) {
        const std::string date = DateText(day.date);
        for (const InventoryHour& hour : day.hours) {
            const std::optional<std::int64_t> offered = day.Offered(hour);
            // Unfilled goes below zero when spots exceed the budget: 2 avails of 60 s offer 120,
            // and 130 filled gives -10.
            m_rows.push_back({date, std::to_string(hour.hour), std::to_string(hour.avails),
                              offered ? std::to_string(*offered) : std::string(), std::to_string(hour.filled),
                              offered ? std::to_string(*offered - hour.filled) : std::string()});
        }
    }
}

std::string InventoryReport::Text() const
{
    return AlignedTable(Header(), m_rows, Columns());
}

std::string InventoryReport::Csv() const
{
    return CsvTable(Header(), m_rows, Columns());
}

}  // namespace quorlin
