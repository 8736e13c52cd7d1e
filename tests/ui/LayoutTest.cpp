#include "common/ControlId.h"
#include "ftpcheck/FtpCredentials.h"
#include "ui/CAboutDlg.h"
#include "ui/CCheckDlg.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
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
        const QString name =
            control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName();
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

// The windows under a locale and a font scale: QLocale() in the windows follows the default.
struct LayoutCase {
    const char* locale;
    double fontScale;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.locale << " x" << c.fontScale;
}

class LayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    LayoutTest() : m_font(QApplication::font()), m_locale(QLocale())
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
        QFont scaled = m_font;
        scaled.setPointSizeF(m_font.pointSizeF() * GetParam().fontScale);
        QApplication::setFont(scaled);
    }
    ~LayoutTest() override
    {
        QApplication::setFont(m_font);
        QLocale::setDefault(m_locale);
    }

    test::ScriptedPrompts prompts;

private:
    QFont m_font;
    QLocale m_locale;
};

TEST_P(LayoutTest, MainWindowFits)
{
    ScheduleSettings settings;
    settings.SchedulePath = "/srv/ais/schedule/x.sch";
    settings.DayOffset = 6;
    CQuorlinDlg dialog(settings, FtpCredentials{}, prompts, FileSystem::Local());
    // The widest times the pickers show: noon and the last second of the day before it.
    FindControlAs<QTimeEdit>(&dialog, kFromTime)->setTime(QTime(12, 58, 58));
    FindControlAs<QTimeEdit>(&dialog, kToTime)->setTime(QTime(23, 58, 58));
    FindControlAs<QDateEdit>(&dialog, kFirstDate)->setDate(QDate(2028, 12, 28));
    FindControlAs<QDateEdit>(&dialog, kLastDate)->setDate(QDate(2028, 9, 28));
    ExpectLayoutFits(dialog);
}

TEST_P(LayoutTest, CheckWindowFits)
{
    CCheckDlg dialog("100.100.100.100", "/srv/ftp/*.xml", "0295", FtpCredentials{}, prompts,
                     FileSystem::Local());
    ExpectLayoutFits(dialog);
}

TEST_P(LayoutTest, AboutBoxFits)
{
    CAboutDlg dialog;
    ExpectLayoutFits(dialog);
}

INSTANTIATE_TEST_SUITE_P(Locales, LayoutTest,
                         testing::Values(LayoutCase{"C", 1.0}, LayoutCase{"en_US", 1.0},
                                         LayoutCase{"de_DE", 1.0}, LayoutCase{"ja_JP", 1.0},
                                         LayoutCase{"en_GB", 1.0}, LayoutCase{"C", 1.5},
                                         LayoutCase{"en_US", 1.5}, LayoutCase{"ja_JP", 1.5}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.locale) +
                                 (info.param.fontScale > 1 ? "_large" : "");
                         });

}  // namespace
}  // namespace quorlin
