#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace quorlin::test {

// Acts on the modal window that the next call opens, once it is up: the way to reach a dialog
// that a button runs with exec(). A command may let events through while it works, before its
// window opens, and may show its progress window meanwhile; neither is the window looked for.
inline void WhenModalOpens(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(0);
    auto* limit = new QElapsedTimer;
    limit->start();
    QObject::connect(poll, &QTimer::timeout, [poll, limit, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool progress = modal && modal->objectName() == QLatin1String("WorkProgress");
        if ((!modal || progress) && limit->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        delete limit;
        EXPECT_TRUE(modal && !progress) << "no window opened";
        if (modal && !progress)
            action(modal);
    });
    poll->start();
}

}  // namespace quorlin::test
