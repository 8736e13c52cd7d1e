/*
 * Prints ready-made cells in two forms, both picking them through the column list, so a column
 * left out there vanishes from header and rows alike. The terminal form first measures the escaped
 * cells and then pads them; the CSV form writes the cells unescaped in one pass, quoting where
 * needed. The header and every row must reach the highest cell index the columns name.
 */
#include "airtime/TableText.h"

#include "common/DisplayText.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace quorlin {
namespace {

bool IsControl(char c)
{
    // Where char is signed, the bytes of non-ASCII characters are negative and would pass as below
    // 0x20 without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string CsvField(const std::string& text, bool isText)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    std::string field = text;
    // A cell that starts like a formula is run by spreadsheets; the apostrophe keeps it text.
    if (isText && !field.empty() &&
        std::string_view("=+-@\t\r\n").find(field.front()) != std::string_view::npos)
        field.insert(field.begin(), '\'');
    if (std::none_of(field.begin(), field.end(), [](char c) { return c == ',' || c == '"' || IsControl(c); }))
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Characters, not bytes, so that names in any script line up.
std::size_t Width(const std::string& text)
{
    // Skips UTF-8 continuation bytes, those of the form 10xxxxxx, so a two-byte letter counts
    // once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string PercentText(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0)
        return {};
    // Room enough for any input: 100 times the largest 64-bit value has 21 digits, plus a sign,
    // the point and one decimal.
    char text[32];
    // The product is taken in double, so a large part cannot overflow an integer; 3 of 8 gives
    // 37.5.
    const std::to_chars_result end = std::to_chars(
        std::begin(text), std::end(text), 100.0 * static_cast<double>(part) / static_cast<double>(whole),
        std::chars_format::fixed, 1);
    // to_chars writes no terminating null, so the end pointer sets the length.
    return std::string(text, end.ptr);
}

std::string AlignedTable(const std::vector<std::string>& header,
                         const std::vector<std::vector<std::string>>& rows,
                         const std::vector<TableColumn>& columns)
{
    // Names and zones come from files: what would act on a terminal is shown escaped.
    std::vector<std::vector<std::string>> shown;
    shown.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<std::string>& cells = shown.emplace_back();
        cells.reserve(row.size());
        for (const std::string& cell : row)
            cells.push_back(EscapedForDisplay(cell));
    }
    // Indexed by position in columns, not by cell number. Widths come from the escaped text, which
    // can be longer than the raw cell.
    std::vector<std::size_t> widths(columns.size(), 0);
    const auto measure = [&](const std::vector<std::string>& row) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            widths[i] = std::max(widths[i], Width(row[columns[i].cell]));
    };
    measure(header);
    for (const auto& row : shown)
        measure(row);

    std::string text;
    const auto line = [&](const std::vector<std::string>& row) {
        std::string out;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string& cell = row[columns[i].cell];
            // Cannot wrap below zero, as every line printed here was measured above.
            const std::string padding(widths[i] - Width(cell), ' ');
            if (i > 0)
                out += "  ";
            out += columns[i].number ? padding + cell : cell + padding;
        }
        // For a line of blanks alone the search gives npos, and npos + 1 is 0, so the whole line
        // is erased.
        out.erase(out.find_last_not_of(' ') + 1);
        text += out + '\n';
    };
    line(header);
    for (const auto& row : shown)
        line(row);
    return text;
}

std::string CsvTable(const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows,
                     const std::vector<TableColumn>& columns)
{
    std::string csv;
    const auto line = [&](const std::vector<std::string>& row) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                csv += ',';
            // Number columns skip the formula guard, so a value such as -10 stays a number.
            csv += CsvField(row[columns[i].cell], !columns[i].number);
        }
        csv += "\r\n";
    };
    line(header);
    for (const auto& row : rows)
        line(row);
    return csv;
}

}  // namespace quorlin
