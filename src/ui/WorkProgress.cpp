#include "ui/WorkProgress.h"

#include <algorithm>

namespace quorlin {

namespace {
constexpr int kSteps = 1000;
}

WorkProgress::WorkProgress(QWidget* owner, const QString& label)
    : m_dialog(label, QString(), 0, kSteps, owner)
{
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(1000);
    m_dialog.setCancelButton(nullptr);  // the commands have no safe point to stop at
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setValue(0);  // starts the clock that decides whether it is shown
}

void WorkProgress::Set(double fraction)
{
    const int value = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kSteps);
    if (value == m_value)
        return;  // each update may process events; skip those that change nothing
    m_value = value;
    m_dialog.setValue(value);
}

}  // namespace quorlin
