#pragma once

#include <QTableView>

namespace quorlin {

// A table whose first column stays in sight while the others scroll sideways, as the names of a
// grid of days must: a second view of the same model over the first column, sharing its
// selection, its rows' scrolling and its sort order (a click on either header sorts both).
class FrozenColumnTable : public QTableView {
    Q_OBJECT

public:
    explicit FrozenColumnTable(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The view over the first column.
    QTableView* Frozen() const { return m_frozen; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void UpdateFrozenGeometry();

    QTableView* m_frozen = nullptr;
};

}  // namespace quorlin
