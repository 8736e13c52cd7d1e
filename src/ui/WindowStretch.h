#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace quorlin {

// What a window laid out in dialog units (DialogUnits) does with room beyond its template when it
// is made larger: the children told to stretch take it, and the children told to follow move along
// with the edge they stand by; every other child keeps its place.
class WindowStretch {
public:
    enum class Axis { Width, Height, Both };

    void Stretch(QWidget* child, Axis axis);
    void Follow(QWidget* child, Axis axis);

    // Takes the window's size and the children's places as they stand as the template's: after
    // DialogUnits::SizeWindow.
    void Settle(const QWidget* window);

    // Places the children for the window's new size; no child goes above or left of its place.
    void Apply(const QSize& size) const;

private:
    struct Child {
        QWidget* widget;
        Axis axis;
        bool stretches;
        QRect settled;
    };

    std::vector<Child> m_children;
    QSize m_settled;
};

}  // namespace quorlin
