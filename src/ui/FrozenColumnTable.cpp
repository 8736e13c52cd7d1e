/*
 * Lays a second table view over the left edge of the outer one and keeps the two in step by
 * signals. Column width and row heights pass from the outer table to the overlay, and vertical
 * scrolling passes both ways. A sort begun on the overlay's header runs on the outer table, whose
 * header sends the order back. A new size or first-column width places the overlay anew.
 */
#include "ui/FrozenColumnTable.h"

#include <QHeaderView>
#include <QScrollBar>

namespace quorlin {

FrozenColumnTable::FrozenColumnTable(QWidget* parent) : QTableView(parent), m_frozen(new QTableView(this))
{
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setSortIndicatorShown(true);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_frozen->setTextElideMode(Qt::ElideMiddle);
    m_frozen->setWordWrap(false);
    viewport()->stackUnder(m_frozen);
    // Pixel by pixel, so that the rows of both views stay level.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == 0) {
            m_frozen->setColumnWidth(0, size);
            UpdateFrozenGeometry();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    // The two connections don't chase each other: a scroll bar emits valueChanged only when its
    // value really changes.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // The frozen header sorts as the first column's own would, and shows the order.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Judged by the outer header's state: a column already ascending turns descending,
        // anything else starts ascending.
        const bool again = horizontalHeader()->sortIndicatorSection() == column &&
            horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
        sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_frozen->horizontalHeader(),
            &QHeaderView::setSortIndicator);
}

// The model must not be null and must already have its columns, as those after the first are
// hidden here.
void FrozenColumnTable::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    // Only after both setModel calls, since each gives its view a selection model of its own.
    m_frozen->setSelectionModel(selectionModel());
    for (int column = 1; column < model->columnCount(); ++column)
        m_frozen->setColumnHidden(column, true);
    m_frozen->setColumnWidth(0, columnWidth(0));
    UpdateFrozenGeometry();
}

void FrozenColumnTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
}

QModelIndex FrozenColumnTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // A cell moved to from the right must not hide under the frozen column.
    if (action == MoveLeft && current.column() > 0 && visualRect(current).left() < m_frozen->columnWidth(0)) {
        // With a frozen column 100 wide and the cell's left at 30, the value drops by 70 and the
        // cell lands at 100.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left() -
                                        m_frozen->columnWidth(0));
    }
    return current;
}

void FrozenColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The first column is in sight at any sideways position, so an index in it moves neither
    // scroll bar.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

void FrozenColumnTable::UpdateFrozenGeometry()
{
    // Equal header heights make the first rows of both views start level.
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
}

}  // namespace quorlin
