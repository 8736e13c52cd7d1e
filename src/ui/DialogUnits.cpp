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

void DialogUnits::Place(QWidget* widget, int x, int y, int width, int height)
{
    Record({widget, x, y, width, height, false});
}

void DialogUnits::PlaceDropDown(QWidget* widget, int x, int y, int width, int height)
{
    Record({widget, x, y, width, height, true});
}

void DialogUnits::Record(const Placement& placement)
{
    m_placements.push_back(placement);
    Apply(placement);
}

void DialogUnits::Apply(const Placement& placement) const
{
    QWidget* widget = placement.widget;
    QRect rect = Rect(placement.x, placement.y, placement.width, placement.height);
    // A font whose proportions differ from the template's may need a little more room than the
    // template gives; a control never gets less than it needs to show its content. Push buttons
    // are left alone: their style minimum is a preference, not what their text needs.
    if (!qobject_cast<QAbstractButton*>(widget))
        rect.setWidth(std::max(rect.width(), widget->minimumSizeHint().width()));
    widget->setGeometry(rect);
    if (placement.dropDown)
        widget->resize(widget->width(), widget->sizeHint().height());
}

bool DialogUnits::FitsApart(int width, int height) const
{
    const QRect window(0, 0, X(width), Y(height));
    for (auto one = m_placements.begin(); one != m_placements.end(); ++one) {
        if (one->widget->isHidden())
            continue;
        const QRect rect = one->widget->geometry();
        if (!window.contains(rect))
            return false;
        for (auto other = std::next(one); other != m_placements.end(); ++other) {
            if (!other->widget->isHidden() && rect.intersects(other->widget->geometry()))
                return false;
        }
    }
    return true;
}

void DialogUnits::SizeWindow(QWidget* window, int width, int height, Resizing resizing)
{
    const auto applyAll = [this] {
        for (const Placement& placement : m_placements)
            Apply(placement);
    };
    // Each step adds a pixel to the average letter: every box grows while what a child needs stays
    // put, so a few steps settle any font. A template that overlaps by itself would never settle;
    // it keeps the font's own unit rather than a window four times as wide.
    const int fontBaseX = m_baseX;
    while (!FitsApart(width, height) && m_baseX < fontBaseX * 4) {
        ++m_baseX;
        applyAll();
    }
    if (!FitsApart(width, height)) {
        m_baseX = fontBaseX;
        applyAll();
    }
    if (resizing == Resizing::Fixed) {
        window->setFixedSize(X(width), Y(height));
    } else {
        window->setMinimumSize(X(width), Y(height));
        window->resize(X(width), Y(height));
    }
}

}  // namespace quorlin
