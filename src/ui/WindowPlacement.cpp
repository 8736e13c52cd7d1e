#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace quorlin {

void ResizeWithinScreen(QWidget& window, QSize wanted)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The frame is not known before the window is shown: room for a title bar and borders.
        const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        const int border =
            2 * window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
        const QSize room = screen->availableGeometry().size() - QSize(border, title + border);
        wanted = wanted.boundedTo(room);
    }
    window.resize(wanted.expandedTo(window.minimumSizeHint()));
}

}  // namespace quorlin
