#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace quorlin {

// Converts dialog-template units to pixels from a dialog font's metrics, as Windows does:
// a horizontal unit is a quarter of the font's average character width, a vertical one an eighth
// of its height. A window laid out in these units keeps its arrangement at any font and DPI.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    // Places a child at its template position and size, but never narrower than it needs.
    void Place(QWidget* widget, int x, int y, int width, int height) const;
    // Places a drop-down list: the template's height is that of the open list, the closed box keeps
    // its own height.
    void PlaceDropDown(QWidget* widget, int x, int y, int width, int height) const;

private:
    int m_baseX;
    int m_baseY;
};

}  // namespace quorlin
