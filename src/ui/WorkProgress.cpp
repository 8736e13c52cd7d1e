#include "ui/WorkProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorlin {

WorkProgress::WorkProgress(QWidget* owner, const QString& label, int delayMs)
    : QDialog(owner), m_label(new QLabel(label, this)), m_bar(new QProgressBar(this)), m_delayMs(delayMs)
{
    setWindowTitle(QStringLiteral("Quorlin"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("WorkProgress"));
    m_bar->setRange(0, Steps());
    m_bar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    setMinimumWidth(m_label->fontMetrics().averageCharWidth() * 40);
    m_clock.start();
}

void WorkProgress::ShowProgress(double fraction)
{
    const int value = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * Steps());
    const bool changed = value != m_bar->value();
    m_bar->setValue(value);
    if (!isVisible() && m_clock.elapsed() >= m_delayMs && value < Steps()) {
        show();
        raise();
    } else if (!changed || !isVisible()) {
        return;  // nothing new to paint
    }
    // The work runs on this thread: let the window paint, but take no input, so that no command
    // can start inside another.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WorkProgress::Pause()
{
    hide();
    m_clock.restart();
}

int WorkProgress::Value() const
{
    return m_bar->value();
}

}  // namespace quorlin
