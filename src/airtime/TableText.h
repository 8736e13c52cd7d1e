#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlin {

// A column of a table as it is printed: which cell of each row it shows, and whether it holds
// numbers (right-aligned, never taken for a formula) or text.
struct TableColumn {
    std::size_t cell = 0;
    bool number = false;
};

// A share in per cent as every table of the program writes it, on the command line and in the
// preview: one decimal and a decimal point whatever the locale (the programs run under the user's,
// and a table must not change with it), "37.5"; empty without a whole (whole <= 0).
std::string PercentText(std::int64_t part, std::int64_t whole);

// The table for a terminal: each column padded to its widest cell in characters, numbers to the
// right, two spaces between columns and none at a line's end; one line per row, the header first.
// Controls in the cells are shown escaped (EscapedForDisplay), so a row is one line.
std::string AlignedTable(const std::vector<std::string>& header,
                         const std::vector<std::vector<std::string>>& rows,
                         const std::vector<TableColumn>& columns);

// The table for a spreadsheet, the one form every CSV of the program has: RFC 4180 in UTF-8,
// fields separated by commas, CR LF line ends, the header row first, numbers with a decimal point
// and no grouping. A field that holds a comma, a quote or a control character is quoted; a text
// cell that a spreadsheet would take for a formula gets a leading apostrophe.
std::string CsvTable(const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows,
                     const std::vector<TableColumn>& columns);

}  // namespace quorlin
