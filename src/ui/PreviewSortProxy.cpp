#include "ui/PreviewSortProxy.h"

#include "ui/PreviewTableModel.h"

#include <QLocale>

namespace quorlin {

PreviewSortProxy::PreviewSortProxy(QObject* parent) : QSortFilterProxyModel(parent), m_collator(QLocale())
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(PreviewTableModel::SortRole);
}

bool PreviewSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const bool leftSums = left.data(PreviewTableModel::SummaryRole).toBool();
    const bool rightSums = right.data(PreviewTableModel::SummaryRole).toBool();
    if (leftSums != rightSums) {
        // A descending sort puts first what this calls greater: the summary must be "less" there.
        return sortOrder() == Qt::AscendingOrder ? rightSums : leftSums;
    }
    const QVariant a = left.data(PreviewTableModel::SortRole);
    const QVariant b = right.data(PreviewTableModel::SortRole);
    const bool aNumber = a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::Double;
    if (aNumber && bNumber)
        return a.toDouble() < b.toDouble();
    if (aNumber != bNumber)
        return bNumber;  // a blank cell of a column of numbers before the numbers
    return m_collator.compare(a.toString(), b.toString()) < 0;
}

}  // namespace quorlin
