#pragma once

#include "common/ProgressObserver.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quorlin {

// The progress window of one command. It has no timer of its own: it is shown from ShowProgress(),
// so it can only appear while the command is reporting progress, never while a message box of that
// command waits in its own event loop. The command hides it with Pause() before any message box
// opens; the delay then starts again, so the window returns only if the work goes on for another
// full delay.
//
// It is modal to its owner. Its Cancel button, Escape and its close box ask the command to stop
// (StopRequested); the window stays, saying so, until the command has reached a point where it
// can stop safely and ends.
class WorkProgress : public QDialog, public ProgressObserver {
    Q_OBJECT

public:
    static constexpr int kDefaultDelayMs = 1000;

    WorkProgress(QWidget* owner, const QString& label, int delayMs = kDefaultDelayMs);

    // How much of the whole command is done, from 0 to 1. Lets the windows paint, and while this
    // window is shown, lets the person reach its Cancel button.
    void ShowProgress(double fraction) override;
    void ShowCurrentFile(const std::string& path) override;
    bool StopRequested() override { return m_stopRequested; }

    // Hides the window until the work has gone on for another delay.
    void Pause();

    // The bar's value, 0 to Steps().
    int Value() const;
    static constexpr int Steps() { return 1000; }
    // The line that names the file the command waits for; empty when there is none.
    QString CurrentFileText() const;
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    // Cancel, Escape and the close box: the command is asked to stop; the window stays until it has.
    void reject() override;

private:
    QLabel* m_label = nullptr;
    QLabel* m_file = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QElapsedTimer m_clock;
    int m_delayMs;
    bool m_stopRequested = false;
};

}  // namespace quorlin
