/*
 * Keeps the preview's rows in memory and answers a view's questions about them by role. The header
 * comes first and fixes the width, rows are added after it, and the view and the sort proxy read
 * them back through data(): the text to show, the value to sort by, the summary mark, alignment,
 * font and colours. Tool tips are worked out on request by a function set from outside.
 */
#include "ui/PreviewTableModel.h"

#include <QFont>

namespace quorlin {

PreviewTableModel::PreviewTableModel(QStringList header, QObject* parent)
    : QAbstractTableModel(parent), m_header(std::move(header))
{}

void PreviewTableModel::AddRow(std::vector<Cell> cells, bool summary)
{
    // A short row is filled up with empty cells and a long one cut, so data() can index each
    // header column in each row. No insertion signals are sent, so rows go in before a view or
    // proxy attaches.
    cells.resize(static_cast<std::size_t>(m_header.size()));
    m_rows.push_back({std::move(cells), summary});
}

int PreviewTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PreviewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_header.size());
}

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    const Cell& cell = row.cells[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: return cell.text;
    // A double or a string, as the cell has a number or not, so whoever compares two cells may get
    // one of each.
    case SortRole: return cell.number ? QVariant(*cell.number) : QVariant(cell.text);
    case SummaryRole: return row.summary;
    case Qt::TextAlignmentRole:
        return cell.number && !cell.label ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (row.summary) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole: return cell.fill.isValid() ? QVariant(cell.fill) : QVariant();
    case Qt::ForegroundRole:
        // Text on a dark fill is written light.
        if (cell.fill.isValid())
            return QColor(cell.fill.lightnessF() < 0.5 ? Qt::white : Qt::black);
        return {};
    case Qt::DecorationRole: return cell.swatch.isValid() ? QVariant(cell.swatch) : QVariant();
    case Qt::ToolTipRole: return m_toolTips ? m_toolTips(index.row(), index.column()) : QVariant();
    default: return {};
    }
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_header.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_header[section];
    if (role == Qt::ToolTipRole && section < m_headerToolTips.size() && !m_headerToolTips[section].isEmpty())
        return m_headerToolTips[section];
    return {};
}

}  // namespace quorlin
