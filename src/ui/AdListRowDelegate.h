#pragma once

#include <QStyledItemDelegate>

namespace quorlin {

// Paints a row of the ad list: a mark before the name of the row the rotation starts with, the
// file name (the row's text, shortened in its middle where it does not fit), and at the row's end
// what its campaign rules hold and the ad's duration, each in a column of its own so that the rows
// line up.
class AdListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What a row carries beside its text (the file name) and Qt::UserRole (the duration).
    enum Role {
        kPathRole = Qt::UserRole + 1,  // the full path of the row's file
        kMarksRole,  // the Marks of its rules, as an int
        kStartRole,  // true on the row the rotation starts with
    };
    enum Marks {
        kHasRules = 1,  // rules of its own, or the * line's, that restrict something
        kHasOrder = 2,  // an order: daily= or total=
        kBadRules = 4,  // the rules file cannot be read or holds a bad line
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The texts shown for a row's marks and duration.
    static QString RulesMarkText(int marks);
    static QString OrderMarkText(int marks);
    static QString DurationText(int seconds);

    // How wide the column of the start mark is, from the row's left edge (its right edge in a
    // right-to-left layout).
    static int StartColumnWidth(const QFontMetrics& metrics);
};

}  // namespace quorlin
