#pragma once

#include "airtime/Airtime.h"
#include "airtime/TableText.h"

#include <string>
#include <vector>

namespace quorlin {

// The airtime as one table, the same for the command line, the CSV file and the preview window:
// for each day a row per ad and a row for all ads (with the avails, their budget and how full
// they are), then the same for the whole set. Shares are of the plays of the day or the set;
// fill is the spot seconds against the avails' budget. Beside the plays stand the plays ordered,
// for the ads with an order; a table without any order leaves that column out.
class AirtimeReport {
public:
    enum Column { Date, Zone, Ad, Plays, Ordered, Seconds, Share, Avails, Budget, Fill, ColumnCount };

    explicit AirtimeReport(const Airtime& airtime);

    static const std::vector<std::string>& Header();
    const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }
    // Whether the row sums up all ads of a day or of the set, rather than one ad.
    bool IsSummary(std::size_t row) const { return m_summary[row]; }
    // The rows from here on are the whole set's totals; those before it are the days'.
    std::size_t FirstTotalRow() const { return m_firstTotalRow; }

    // The table aligned for a terminal, and as CSV with a header row (AlignedTable, CsvTable).
    std::string Text() const;
    std::string Csv() const;

private:
    // The columns shown, in order: every column but Ordered in a table without orders.
    std::vector<TableColumn> Columns() const;
    void AddRow(std::vector<std::string> row, bool summary);

    std::vector<std::vector<std::string>> m_rows;
    std::vector<bool> m_summary;
    std::size_t m_firstTotalRow = 0;
    bool m_hasOrders = false;
};

}  // namespace quorlin
