#include "ui/DialogUnits.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QWidget>

namespace quorlin {

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width of the Latin letters, rounded the way Windows rounds it.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
}

int DialogUnits::X(int units) const
{
    return (units * m_baseX + 2) / 4;
}

int DialogUnits::Y(int units) const
{
    return (units * m_baseY + 4) / 8;
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const
{
    const int left = X(x);
    const int top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

void DialogUnits::Place(QWidget* widget, int x, int y, int width, int height) const
{
    QRect rect = Rect(x, y, width, height);
    // A font whose proportions differ from the template's may need a little more room than the
    // template gives; a control never gets less than it needs to show its content. Push buttons
    // are left alone: their style minimum is a preference, not what their text needs.
    if (!qobject_cast<QAbstractButton*>(widget))
        rect.setWidth(std::max(rect.width(), widget->minimumSizeHint().width()));
    widget->setGeometry(rect);
}

void DialogUnits::PlaceDropDown(QWidget* widget, int x, int y, int width, int height) const
{
    Place(widget, x, y, width, height);
    widget->resize(widget->width(), widget->sizeHint().height());
}

}  // namespace quorlin
