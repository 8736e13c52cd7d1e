#include "ui/QtUserPrompts.h"

#include "common/PathRules.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

namespace quorlin {
namespace {

// The filter as the dialog applies it. "*.*" means every file where the lists come from, and
// the native Windows dialog takes it so; Qt's own dialog (on every other platform, and on Windows
// without Qt's windows platform) would hide the names without a dot (such as "promo"), so there it
// becomes "*".
QString DialogFilter(const QString& filter)
{
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return filter;
    return QString(filter).replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
}

QStringList DialogFilters(const QStringList& filters)
{
    QStringList applied;
    for (const QString& filter : filters)
        applied << DialogFilter(filter);
    return applied;
}

// Starts the dialog where the request says: a trailing pattern such as "*.ts" opens its folder
// with that pattern's filter; a file name is preselected.
void StartFrom(QFileDialog& dialog, const FileDialogRequest& request)
{
    const std::string path = QDir::fromNativeSeparators(request.initialPath).toStdString();
    const QString folder = QString::fromStdString(FolderOf(path));
    const QString name = QString::fromStdString(FinalComponent(path));
    dialog.setWindowTitle(request.title);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog.setDirectory(folder);
    } else {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog.setDirectory(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    }
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        for (const QString& filter : request.filters) {
            if (filter.contains(QLatin1Char('(') + name + QLatin1Char(')')))
                dialog.selectNameFilter(DialogFilter(filter));
        }
    } else if (!name.isEmpty()) {
        dialog.selectFile(QString::fromStdString(path));
    }
}

QStringList NativePaths(const QStringList& paths)
{
    QStringList native;
    for (const QString& path : paths)
        native << QDir::toNativeSeparators(path);
    return native;
}

}  // namespace

bool FolderOfPathExists(const QString& path)
{
    return QFileInfo(path).absoluteDir().exists();
}

void QtUserPrompts::ShowMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                                const QString& details)
{
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, owner);
    box.setDetailedText(details);  // "Show Details...", only when there are any
    // Details are lines of their own (a folder, a setting, a notice): in a box as narrow as its
    // short text ("All done !!!") every one of them would wrap. The box takes the width of their
    // widest line, up to three quarters of the screen.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()); grid && !details.isEmpty()) {
        const QFontMetrics metrics(box.font());
        const QStringList lines = details.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        int width = widest;
        if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
            width = std::min(width, screen->availableGeometry().width() * 3 / 4);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
        // And their height, up to twenty lines as they wrap where the screen is too narrow for
        // them (a wrapped line counted one longer, for the words that go whole to the next): the
        // box keeps a few lines' height of its own.
        if (auto* text = box.findChild<QTextEdit*>()) {
            const int margins =
                2 * (text->frameWidth() + static_cast<int>(text->document()->documentMargin()));
            const int usable = std::max(
                1, width - margins - box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text));
            int shown = 0;
            for (const QString& line : lines) {
                const int pieces = (metrics.horizontalAdvance(line) + usable - 1) / usable;
                shown += pieces <= 1 ? 1 : pieces + 1;
            }
            text->setFixedHeight(
                std::max(text->height(), std::min(shown + 1, 20) * metrics.lineSpacing() + margins));
        }
    }
    box.exec();
}

QStringList QtUserPrompts::ChooseFilesToOpen(QWidget* owner, const FileDialogRequest& request)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple        ? QFileDialog::ExistingFiles
                           : request.mustExist ? QFileDialog::ExistingFile
                                               : QFileDialog::AnyFile);
    dialog.setNameFilters(DialogFilters(request.filters));
    dialog.setDefaultSuffix(request.defaultSuffix);
    StartFrom(dialog, request);
    return dialog.exec() == QDialog::Accepted ? NativePaths(dialog.selectedFiles()) : QStringList();
}

QString QtUserPrompts::ChooseFileToSave(QWidget* owner, const FileDialogRequest& request)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // For the schedule location only the folder of the chosen path is used: nothing is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.filters.isEmpty())
        dialog.setNameFilters(DialogFilters(request.filters));
    StartFrom(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().front());
}

}  // namespace quorlin
