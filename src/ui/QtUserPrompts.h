/*
 * Declares the UserPrompts implementation that waits in real modal Qt dialogs for the person's
 * answer; it adds no state, so one object can serve several windows.
 */
#pragma once

#include "ui/UserPrompts.h"

namespace quorlin {

// The real message boxes and file dialogs.
class QtUserPrompts final : public UserPrompts {
public:
    void ShowMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                     const QString& details = {}) override;
    QStringList ChooseFilesToOpen(QWidget* owner, const FileDialogRequest& request) override;
    QString ChooseFileToSave(QWidget* owner, const FileDialogRequest& request) override;
};

}  // namespace quorlin
