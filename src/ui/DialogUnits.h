#pragma once

#include <QFont>
#include <QRect>

#include <vector>

class QWidget;

namespace quorlin {

// Converts dialog-template units to pixels from a dialog font's metrics, as Windows does:
// a horizontal unit is a quarter of the font's average character width, a vertical one an eighth
// of its height. A window laid out in these units keeps its arrangement at any font and DPI.
//
// Children are placed first, then SizeWindow sizes the window and settles the horizontal unit;
// X and Rect before that give the font's own unit, which SizeWindow may widen.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    // Places a child at its template position and size, but never narrower than it needs.
    void Place(QWidget* widget, int x, int y, int width, int height);
    // Places a drop-down list: the template's height is that of the open list, the closed box keeps
    // its own height.
    void PlaceDropDown(QWidget* widget, int x, int y, int width, int height);

    // Whether a window keeps the template's size, or may be made larger than it.
    enum class Resizing { Fixed, Larger };

    // Gives the window the template's size. A child widened to what it needs can run into the next
    // one or out of the window where the font's letters are not in the template's proportions (a
    // fixed-pitch font makes "i" as wide as "m"); then the whole template is laid out again with a
    // wider horizontal unit, the least that leaves every child whole and apart. A window that may be
    // larger takes that size as its least.
    void SizeWindow(QWidget* window, int width, int height, Resizing resizing = Resizing::Fixed);

private:
    struct Placement {
        QWidget* widget;
        int x, y, width, height;
        bool dropDown;
    };

    void Record(const Placement& placement);  // kept for SizeWindow, and placed now
    void Apply(const Placement& placement) const;
    bool FitsApart(int width, int height) const;

    int m_baseX;
    int m_baseY;
    std::vector<Placement> m_placements;
};

}  // namespace quorlin
