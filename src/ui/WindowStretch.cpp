/*
 * Places children at their template rectangle plus the window's growth. Children must be
 * registered before Settle records their rectangles; Apply can then run for each new size.
 */
#include "ui/WindowStretch.h"

#include <QWidget>

#include <algorithm>

namespace quorlin {

void WindowStretch::Stretch(QWidget* child, Axis axis)
{
    m_children.push_back({child, axis, true, {}});
}

void WindowStretch::Follow(QWidget* child, Axis axis)
{
    m_children.push_back({child, axis, false, {}});
}

void WindowStretch::Settle(const QWidget* window)
{
    m_settled = window->size();
    for (Child& child : m_children)
        child.settled = child.widget->geometry();
}

void WindowStretch::Apply(const QSize& size) const
{
    if (m_settled.isEmpty())
        return;  // not settled yet: the template is being laid out
    // Settled at 400 wide, a window of 450 gives 50 and one of 380 gives 0.
    const int wider = std::max(0, size.width() - m_settled.width());
    const int taller = std::max(0, size.height() - m_settled.height());
    for (const Child& child : m_children) {
        const int dx = child.axis == Axis::Height ? 0 : wider;
        const int dy = child.axis == Axis::Width ? 0 : taller;
        // Starting from the settled rectangle, not the current one, keeps repeated calls from
        // adding up.
        QRect rect = child.settled;
        if (child.stretches)
            rect.setSize(rect.size() + QSize(dx, dy));
        else
            rect.translate(dx, dy);
        child.widget->setGeometry(rect);
    }
}

}  // namespace quorlin
