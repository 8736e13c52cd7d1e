#pragma once

class QLineEdit;
class QStyleOptionFrame;
class QWidget;

namespace quorlin {

// Widens every spin box and date or time field among the window's children to its longest
// content in its own font: a date in the field's format with its widest digits, the special text
// of a spin box ("no limit") and the numbers at its ends. A style's own size hint can fall a few
// pixels short of that (the windows styles with Tahoma, at any DPI), and the field then shows
// "2027-01-0" or "o limit". Call it once the children are made, before the window is shown.
void FitFieldsToContents(QWidget* window);

// The width at which a line edit shows a text textWidth wide with a space of its font on either
// side, as its style frames a line edit's contents of the given height. The option is the one the
// edit paints itself with, or as near to it as its owner can build.
int LineEditWidth(const QLineEdit& edit, const QStyleOptionFrame& option, int textWidth, int height);

}  // namespace quorlin
