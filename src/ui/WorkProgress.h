#pragma once

#include "common/ProgressObserver.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace quorlin {

// The progress window of one command. It has no timer of its own: it is shown from ShowProgress(), so it
// can only appear while the command is reporting progress, never while a message box of that
// command waits in its own event loop. The command hides it with Pause() before any message box
// opens; the delay then starts again, so the window returns only if the work goes on for another
// full delay. It is modal to its owner, has no buttons and ignores Escape: the commands have no
// safe point to stop at.
class WorkProgress : public QDialog, public ProgressObserver {
    Q_OBJECT

public:
    static constexpr int kDefaultDelayMs = 1000;

    WorkProgress(QWidget* owner, const QString& label, int delayMs = kDefaultDelayMs);

    // How much of the whole command is done, from 0 to 1.
    void ShowProgress(double fraction) override;

    // Hides the window until the work has gone on for another delay.
    void Pause();

    // The bar's value, 0 to Steps().
    int Value() const;
    static constexpr int Steps() { return 1000; }

public slots:
    void reject() override {}

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QElapsedTimer m_clock;
    int m_delayMs;
};

}  // namespace quorlin
