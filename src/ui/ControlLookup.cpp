/*
 * Tags widgets with a number and finds them again. Both functions build the object name through
 * NameOf, so tagging and lookup cannot drift apart.
 */
#include "ui/ControlLookup.h"

#include <QWidget>

namespace quorlin {
namespace {

QString NameOf(int id)
{
    return QStringLiteral("control%1").arg(id);
}

}  // namespace

void SetControlId(QWidget* control, int id, const QString& accessibleName)
{
    control->setObjectName(NameOf(id));
    control->setProperty("controlId", id);
    control->setAccessibleName(accessibleName);
}

QWidget* FindControl(const QWidget* root, int id)
{
    return root->findChild<QWidget*>(NameOf(id));
}

}  // namespace quorlin
