#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

namespace quorlin {

// Sorts a table of the preview by a click on a column's header: numbers as numbers, names as
// people read them in the locale's collation (case and accents as the language orders them,
// "ad2" before "ad10"), a cell without a number before those with one; the rows that sum up the
// others stay last in either order.
class PreviewSortProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit PreviewSortProxy(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator m_collator;
};

}  // namespace quorlin
