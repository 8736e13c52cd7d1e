#pragma once

#include <QSize>

class QWidget;

namespace quorlin {

// Gives a window that lays itself out the size it would like, but never more than fits on the
// screen it will open on (its parent's, else the primary one), frame included: at a large scale
// or font a window wider or taller than the screen would put its buttons out of reach. It never
// goes below what its layout needs.
void ResizeWithinScreen(QWidget& window, QSize wanted);

}  // namespace quorlin
