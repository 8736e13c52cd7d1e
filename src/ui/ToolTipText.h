#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

namespace quorlin {

// A plain-text tool tip shows each line of its text on one line, and a line wider than the screen
// is cut at the screen's edge: a long file name or path loses its end, which is what tells it from
// its neighbours. BreakToWidth breaks every line that would not fit into pieces that do, each
// piece ending after a path separator, space, '_' or '-' where one lies in the second half of what
// fits, else at the last character that fits; never inside a character (a surrogate pair, an
// accent on its letter). Removing the line breaks it adds gives the text back.
QString BreakToWidth(const QString& text, const QFontMetrics& metrics, int width);

// The text broken where it would not fit on the screen the widget is on (the primary screen when
// there is none yet), in the tool tip's font, with room left for the tool tip's frame: a line
// that fits stays whole.
QString ToolTipText(const QString& text, const QWidget* over);

}  // namespace quorlin
