#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quorlin {

// A table of the preview: each cell a text and what it sorts by (a number, or a name), rows that
// sum up the others (shown bold, kept last by PreviewSortProxy), a colour to fill a cell with or
// to show beside a name, and tool tips made when they are asked for, so that a year's grid costs
// no more than its texts.
class PreviewTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // What a cell sorts by: Qt::UserRole; whether its row sums up the others: SummaryRole.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int SummaryRole = Qt::UserRole + 1;

    struct Cell {
        QString text;
        std::optional<double> number;  // none: the cell sorts by its text
        QColor fill;  // of the cell; none when invalid
        QColor swatch;  // shown beside the text; none when invalid
        bool label = false;  // set on the left like a name, whatever it sorts by (a date)
    };
    // The tool tip of a cell, by its row and column as added.
    using ToolTips = std::function<QString(int row, int column)>;

    PreviewTableModel(QStringList header, QObject* parent = nullptr);

    void AddRow(std::vector<Cell> cells, bool summary = false);
    void SetToolTips(ToolTips toolTips) { m_toolTips = std::move(toolTips); }
    // A tool tip for a column's header (the whole date of a day's column, say).
    void SetHeaderToolTips(QStringList toolTips) { m_headerToolTips = std::move(toolTips); }

    const Cell& At(int row, int column) const
    {
        return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    }
    bool IsSummary(int row) const { return m_rows[static_cast<std::size_t>(row)].summary; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::vector<Cell> cells;
        bool summary = false;
    };
    QStringList m_header;
    QStringList m_headerToolTips;
    std::vector<Row> m_rows;
    ToolTips m_toolTips;
};

}  // namespace quorlin
