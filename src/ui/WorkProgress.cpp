#include "ui/WorkProgress.h"

#include "app/QtConversion.h"
#include "ui/ToolTipText.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorlin {

WorkProgress::WorkProgress(QWidget* owner, const QString& label, int delayMs)
    : QDialog(owner), m_label(new QLabel(label, this)), m_file(new QLabel(this)),
      m_bar(new QProgressBar(this)), m_delayMs(delayMs)
{
    setWindowTitle(QStringLiteral("Quorlin"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("WorkProgress"));
    m_bar->setRange(0, Steps());
    m_bar->setValue(0);
    m_file->setTextFormat(Qt::PlainText);
    m_file->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &WorkProgress::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_file);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    setMinimumWidth(m_label->fontMetrics().averageCharWidth() * 50);
    m_clock.start();
}

void WorkProgress::ShowProgress(double fraction)
{
    m_bar->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * Steps()));
    if (!isVisible() && m_clock.elapsed() >= m_delayMs && m_bar->value() < Steps()) {
        show();
        raise();
        activateWindow();
    }
    // The work runs on this thread. Before the window shows, input waits, so that no command can
    // start inside another; once it shows it is modal, so the only input taken is its own.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void WorkProgress::ShowCurrentFile(const std::string& path)
{
    const QString shown = QDir::toNativeSeparators(ToQString(path));
    m_file->setToolTip(ToolTipText(shown, this));
    m_file->setAccessibleDescription(shown);
    // The middle of a long path goes, so that the file's name and the top of its folder stay.
    m_file->setText(m_file->fontMetrics().elidedText(shown, Qt::ElideMiddle, minimumWidth()));
    m_file->setVisible(!shown.isEmpty());
}

QString WorkProgress::CurrentFileText() const
{
    return m_file->isHidden() ? QString() : m_file->accessibleDescription();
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

void WorkProgress::reject()
{
    if (m_stopRequested)
        return;
    m_stopRequested = true;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Stopping..."));
}

}  // namespace quorlin
