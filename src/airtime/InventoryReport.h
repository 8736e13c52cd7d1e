#pragma once

#include "airtime/Inventory.h"

#include <string>
#include <vector>

namespace quorlin {

// The inventory as one table, the same for the dry run, report and the preview's CSV: a row per
// broadcast date and clock hour that has an avail, in date order and each day's hours in time
// order, with the avails, the seconds offered (their budget), filled (by their spots) and
// unfilled (the difference). Where a day's budget is unknown, offered and unfilled are blank.
class InventoryReport {
public:
    enum Column { Date, Hour, Avails, Offered, Filled, Unfilled, ColumnCount };

    explicit InventoryReport(const Inventory& inventory);

    static const std::vector<std::string>& Header();
    const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }

    // The table aligned for a terminal, and as CSV with a header row (AlignedTable, CsvTable).
    std::string Text() const;
    std::string Csv() const;

private:
    std::vector<std::vector<std::string>> m_rows;
};

}  // namespace quorlin
