#include "ftpcheck/FtpCredentials.h"
#include "ui/CAboutDlg.h"
#include "ui/CCheckDlg.h"
#include "ui/CQuorlinDlg.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace quorlin {
namespace {

// The width a text needs in a widget: the text and a little room on each side.
int TextWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 4;
}

// Every control sits inside the window, none overlaps another, and none is cut below what it
// needs to show: its text for labels and buttons, its minimum size for the rest.
void ExpectLayoutFits(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(controls.isEmpty());
    for (const QWidget* control : controls) {
        if (!control->isVisible())
            continue;
        const QString name = control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName();
        const QRect rect = control->geometry();
        EXPECT_TRUE(window.rect().contains(rect)) << name.toStdString() << " leaves the window";
        if (const auto* label = qobject_cast<const QLabel*>(control); label && !label->text().isEmpty()) {
            EXPECT_GE(rect.width(), TextWidth(label, label->text()) - 4) << label->text().toStdString();
            EXPECT_GE(rect.height(), label->fontMetrics().height()) << label->text().toStdString();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_GE(rect.width(), TextWidth(button, button->text())) << button->text().toStdString();
            EXPECT_GE(rect.height(), button->fontMetrics().height() + 4) << button->text().toStdString();
        } else if (!qobject_cast<const QLabel*>(control)) {
            EXPECT_GE(rect.width(), control->minimumSizeHint().width()) << name.toStdString();
            EXPECT_GE(rect.height(), control->minimumSizeHint().height()) << name.toStdString();
        }
        for (const QWidget* other : controls) {
            if (other != control && other->isVisible()) {
                EXPECT_FALSE(rect.intersects(other->geometry()))
                    << name.toStdString() << " overlaps " << other->objectName().toStdString();
            }
        }
    }
    window.close();
}

TEST(LayoutTest, MainWindowFits)
{
    test::ScriptedPrompts prompts;
    ScheduleSettings settings;
    settings.SchedulePath = "/srv/ais/schedule/x.sch";
    CQuorlinDlg dialog(settings, FtpCredentials{}, prompts);
    ExpectLayoutFits(dialog);
}

TEST(LayoutTest, CheckWindowFits)
{
    test::ScriptedPrompts prompts;
    CCheckDlg dialog("10.0.0.7", "/srv/ftp/*.xml", "0295", FtpCredentials{}, prompts);
    ExpectLayoutFits(dialog);
}

TEST(LayoutTest, AboutBoxFits)
{
    CAboutDlg dialog;
    ExpectLayoutFits(dialog);
}

TEST(LayoutTest, LargerFontsKeepTheArrangement)
{
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSizeF(original.pointSizeF() * 1.5);
    QApplication::setFont(large);
    test::ScriptedPrompts prompts;
    {
        CQuorlinDlg dialog(ScheduleSettings{}, FtpCredentials{}, prompts);
        ExpectLayoutFits(dialog);
    }
    QApplication::setFont(original);
}

}  // namespace
}  // namespace quorlin
