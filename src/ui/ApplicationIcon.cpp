/*
 * Gathers the embedded PNG files, one per entry of kIconSizes, into a single QIcon.
 */
#include "ui/ApplicationIcon.h"

#include "app/BuildInfo.h"

namespace quorlin {

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/quorlin-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace quorlin
