#pragma once

class QDialog;
class QKeyEvent;

namespace quorlin {

// The Enter key of a dialog without a default button: on a push button it presses that button,
// anywhere else it ends the dialog as accepted. True when the key was Enter and is handled.
bool HandleEnterKey(QDialog& dialog, const QKeyEvent& event);

}  // namespace quorlin
