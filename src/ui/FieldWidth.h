#pragma once

class QWidget;

namespace quorlin {

// Widens every spin box and date or time field among the window's children to its longest
// content in its own font: a date in the field's format with its widest digits, the special text
// of a spin box ("no limit") and the numbers at its ends. A style's own size hint can fall a few
// pixels short of that (the windows styles with Tahoma, at any DPI), and the field then shows
// "2027-01-0" or "o limit". Call it once the children are made, before the window is shown.
void FitFieldsToContents(QWidget* window);

}  // namespace quorlin
