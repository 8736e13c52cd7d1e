/*
 * Looks for the installed HTML guide relative to the executable's folder and hands it to the
 * desktop as a file URL.
 */
#include "ui/UserGuide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorlin {

QString FindUserGuide(const QString& programFolder)
{
    const QDir folder(programFolder);
    // The order matters: a guide beside the executable wins over one in the share folder.
    for (const QString& candidate :
         {QStringLiteral("user-guide.html"), QStringLiteral("../share/doc/quorlin/user-guide.html")}) {
        const QFileInfo guide(folder.filePath(candidate));
        // Folds the "..", so /usr/bin/../share becomes /usr/share.
        if (guide.isFile())
            return QDir::cleanPath(guide.absoluteFilePath());
    }
    return {};
}

bool OpenUserGuide()
{
    const QString guide = FindUserGuide(QCoreApplication::applicationDirPath());
    return !guide.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(guide));
}

}  // namespace quorlin
