#pragma once

#include <QString>

class QWidget;

namespace quorlin {

// Widgets tagged with, and found by, their control numbers (the numbers are in common/ControlId.h).

// Gives a control its number from the dialog template, the identity by which the logic names it
// (focus), tests find it and assistive technology describes it.
void SetControlId(QWidget* control, int id, const QString& accessibleName);

// The child of root with that number, or null.
QWidget* FindControl(const QWidget* root, int id);

template<typename Widget> Widget* FindControlAs(const QWidget* root, int id)
{
    return qobject_cast<Widget*>(FindControl(root, id));
}

}  // namespace quorlin
