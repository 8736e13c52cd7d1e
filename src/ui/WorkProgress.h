#pragma once

#include <QProgressDialog>

namespace quorlin {

// A progress window for one command. It stays hidden unless the work takes longer than about a
// second, then shows how far the work is, modal over its owner, until the command ends.
class WorkProgress {
public:
    WorkProgress(QWidget* owner, const QString& label);

    // How much of the whole work is done, from 0 to 1.
    void Set(double fraction);

    // Visible for tests that check it appears for long work.
    const QProgressDialog& Dialog() const { return m_dialog; }

private:
    QProgressDialog m_dialog;
    int m_value = -1;
};

}  // namespace quorlin
