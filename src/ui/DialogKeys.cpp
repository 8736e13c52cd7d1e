/*
 * Decides what Enter does by where the focus is. A disabled push button still uses up the key, so
 * the dialog is not accepted by accident.
 */
#include "ui/DialogKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace quorlin {

bool HandleEnterKey(QDialog& dialog, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (auto* pushButton = qobject_cast<QPushButton*>(dialog.focusWidget())) {
        if (pushButton->isEnabled())
            pushButton->click();
        return true;
    }
    dialog.accept();
    return true;
}

}  // namespace quorlin
