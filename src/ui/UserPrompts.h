#pragma once

#include "common/MessageSink.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace quorlin {

struct FileDialogRequest {
    QString title;  // the dialog's caption
    // What the dialog starts from: a file's path, or a folder and a pattern. Without a folder that
    // exists it starts in the user's Documents: the current folder of a program started from the
    // Start menu is its install folder.
    QString initialPath;
    QStringList filters;  // such as "TS-files (*.ts)"; the first is chosen at the start
    QString defaultSuffix;  // without the dot; empty for none
    bool multiple = false;  // several files may be chosen
    bool mustExist = true;  // chosen files must exist; otherwise only their folder must
    bool confirmOverwrite = false;  // a save dialog asks before an existing file is replaced
};

// Whether the folder of a chosen path exists: a dialog that takes names in any folder can hand
// back one that does not.
bool FolderOfPathExists(const QString& path);

// Every message box and file picker of the desktop program goes through this seam, so that a test
// can answer them in advance.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A modal box owned by the window, with one OK button; details, when there are any, behind
    // the box's own button for them.
    virtual void ShowMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                             const QString& details = {}) = 0;

    // Full paths of the chosen files, in the dialog's order; empty when cancelled.
    virtual QStringList ChooseFilesToOpen(QWidget* owner, const FileDialogRequest& request) = 0;

    // The chosen full path; empty when cancelled. Choosing an existing file asks nothing.
    virtual QString ChooseFileToSave(QWidget* owner, const FileDialogRequest& request) = 0;
};

}  // namespace quorlin
