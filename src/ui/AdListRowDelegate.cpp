/*
 * Draws the rows of the ad list and tells how large they want to be, both from one column layout
 * worked out from the font. For a row, the style first draws an item without text, and the mark,
 * name, rule texts and duration then go over it in their columns. The layout is always reckoned
 * left to right and mirrored only when a rectangle is drawn in. Nothing is kept between calls:
 * what is shown comes from the row's data, which the list's owner has to set beforehand.
 */
#include "ui/AdListRowDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>

namespace quorlin {
namespace {

// The columns of a row, left to right, as rectangles of a left-to-right layout.
struct Columns {
    QRect start;
    QRect name;
    QRect rules;
    QRect order;
    QRect duration;
};

// Places the columns from the right edge inwards and gives the name what is left. With a row at 0
// of width 300, a gap of 6 and widths of 42, 30, 36 and 20 for duration, order, rules and start,
// the duration begins at 299 - 6 - 42 + 1 = 252, the order at 216, the rules at 174, and the name
// fills 20 to 167. QRect's right() is the last pixel inside, hence the ones added and taken away.
Columns ColumnsOf(const QRect& row, const QFontMetrics& metrics)
{
    const int gap = metrics.averageCharWidth();
    const int durationWidth = metrics.horizontalAdvance(QStringLiteral("99999 s"));
    // Measured with the longer of the two rules texts, so the column is the same width whichever
    // of them a row shows.
    const int rulesWidth =
        metrics.horizontalAdvance(AdListRowDelegate::RulesMarkText(AdListRowDelegate::kBadRules));
    const int orderWidth =
        metrics.horizontalAdvance(AdListRowDelegate::OrderMarkText(AdListRowDelegate::kHasOrder));
    Columns c;
    const int startWidth = AdListRowDelegate::StartColumnWidth(metrics);
    c.start = QRect(row.left(), row.top(), startWidth, row.height());
    c.duration = QRect(row.right() - gap - durationWidth + 1, row.top(), durationWidth, row.height());
    c.order = QRect(c.duration.left() - gap - orderWidth, row.top(), orderWidth, row.height());
    c.rules = QRect(c.order.left() - gap - rulesWidth, row.top(), rulesWidth, row.height());
    // In a narrow list the fixed columns can meet the start column; the name's width then stops at
    // 0 instead of going negative.
    c.name = QRect(c.start.right() + 1, row.top(), std::max(0, c.rules.left() - gap - c.start.right() - 1),
                   row.height());
    return c;
}

}  // namespace

QString AdListRowDelegate::RulesMarkText(int marks)
{
    // An unreadable file wins over the other marks, whatever else is set in the number.
    if (marks & kBadRules)
        return QStringLiteral("rules?");
    return marks & kHasRules ? QStringLiteral("rules") : QString();
}

QString AdListRowDelegate::OrderMarkText(int marks)
{
    return marks & kHasOrder ? QStringLiteral("order") : QString();
}

QString AdListRowDelegate::DurationText(int seconds)
{
    return QStringLiteral("%1 s").arg(seconds);
}

int AdListRowDelegate::StartColumnWidth(const QFontMetrics& metrics)
{
    // The list's hover text uses this width too, to tell whether the pointer is over the mark, so
    // both have to go by the same value.
    return metrics.height() + metrics.averageCharWidth() / 2;
}

void AdListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString name = opt.text;
    // With the text gone the style draws no name of its own, which would run under the columns at
    // the row's end.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);  // the row's background

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
    const Columns c = ColumnsOf(opt.rect.adjusted(margin, 0, -margin, 0), opt.fontMetrics);
    // Mirrors a column within the whole row for a right-to-left list and leaves it as it is
    // otherwise.
    const auto place = [&](const QRect& rect) { return QStyle::visualRect(opt.direction, opt.rect, rect); };
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QColor ink = opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);

    // The painter is shared with the other rows: font, pen and render hint are put back at the
    // end.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(ink);
    if (index.data(kStartRole).toBool()) {
        // A triangle pointing at the name, as a "play from here" mark: no font needs to have it.
        const QRect box = place(c.start);
        // Two thirds of the ascent, so 8 for an ascent of 12, and at least 4 so that a tiny font
        // still shows a mark.
        const int side = std::max(4, opt.fontMetrics.ascent() * 2 / 3);
        const int left = box.center().x() - side / 2;
        const int top = box.center().y() - side / 2;
        QPainterPath triangle;
        if (opt.direction == Qt::RightToLeft) {
            triangle.moveTo(left + side, top);
            triangle.lineTo(left, top + side / 2.0);
            triangle.lineTo(left + side, top + side);
        } else {
            triangle.moveTo(left, top);
            triangle.lineTo(left + side, top + side / 2.0);
            triangle.lineTo(left, top + side);
        }
        triangle.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(triangle, ink);
    }
    const bool rightToLeft = opt.direction == Qt::RightToLeft;
    const int leading =
        Qt::AlignVCenter | Qt::TextSingleLine | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    const int trailing =
        Qt::AlignVCenter | Qt::TextSingleLine | (rightToLeft ? Qt::AlignLeft : Qt::AlignRight);
    painter->drawText(place(c.name), leading,
                      opt.fontMetrics.elidedText(name, Qt::ElideMiddle, c.name.width()));
    const int marks = index.data(kMarksRole).toInt();
    painter->drawText(place(c.rules), leading, RulesMarkText(marks));
    painter->drawText(place(c.order), leading, OrderMarkText(marks));
    painter->drawText(place(c.duration), trailing, DurationText(index.data(Qt::UserRole).toInt()));
    painter->restore();
}

QSize AdListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics& metrics = option.fontMetrics;
    // A trial row wide enough for all columns: those at the end are placed from the right edge, so
    // the width they take does not depend on the row's. With the widths of the example above they
    // take 126 and the start column 20, and 146 is added to the width the name asks for.
    const Columns c = ColumnsOf(QRect(0, 0, 10000, size.height()), metrics);
    size.rwidth() += c.start.width() + (10000 - c.rules.left());
    size.setHeight(std::max(size.height(), metrics.height() + 2));
    return size;
}

}  // namespace quorlin
