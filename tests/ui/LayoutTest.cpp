#include "airtime/RunPreview.h"
#include "common/ControlId.h"
#include "support/PreviewRequest.h"
#include "support/RecordingMessages.h"
#include "support/TimeZoneScope.h"
#include "ftpcheck/FtpCredentials.h"
#include "ui/CAboutDlg.h"
#include "ui/CCheckDlg.h"
#include "ui/CPreviewDlg.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/DatePicker.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QScreen>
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
        const auto nameOf = [](const QWidget* widget) {
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
                return label->text().toStdString();
            return (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                   : widget->objectName())
                .toStdString();
        };
        const std::string name = nameOf(control);
        const QRect rect = control->geometry();
        EXPECT_TRUE(window.rect().contains(rect)) << name << " leaves the window";
        if (const auto* label = qobject_cast<const QLabel*>(control); label && !label->text().isEmpty()) {
            EXPECT_GE(rect.width(), TextWidth(label, label->text()) - 4) << label->text().toStdString();
            EXPECT_GE(rect.height(), label->fontMetrics().height()) << label->text().toStdString();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_GE(rect.width(), TextWidth(button, button->text())) << button->text().toStdString();
            EXPECT_GE(rect.height(), button->fontMetrics().height() + 4) << button->text().toStdString();
        } else if (!qobject_cast<const QLabel*>(control)) {
            EXPECT_GE(rect.width(), control->minimumSizeHint().width()) << name;
            EXPECT_GE(rect.height(), control->minimumSizeHint().height()) << name;
        }
        for (const QWidget* other : controls) {
            if (other != control && other->isVisible()) {
                EXPECT_FALSE(rect.intersects(other->geometry())) << name << " overlaps " << nameOf(other);
            }
        }
    }
    window.close();
}

// The windows under a locale, a font scale and a kind of font: QLocale() in the windows follows the
// default. A fixed-pitch font (as Wine's stand-in for the dialog font is) gives narrow letters the
// width of wide ones, so labels need more than the template's boxes.
enum class Pitch { Proportional, Fixed };

struct LayoutCase {
    const char* locale;
    double fontScale;
    Pitch pitch = Pitch::Proportional;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.locale << " x" << c.fontScale << (c.pitch == Pitch::Fixed ? " fixed pitch" : "");
}

class LayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    LayoutTest() : m_font(QApplication::font()), m_locale(QLocale())
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
        QFont scaled = m_font;
        scaled.setPointSizeF(m_font.pointSizeF() * GetParam().fontScale);
        if (GetParam().pitch == Pitch::Fixed) {
            scaled.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
            scaled.setStyleHint(QFont::TypeWriter);
            scaled.setFixedPitch(true);
        }
        QApplication::setFont(scaled);
    }
    ~LayoutTest() override
    {
        QApplication::setFont(m_font);
        QLocale::setDefault(m_locale);
    }

    // A fixed-pitch case proves nothing where the system found no such font.
    void ExpectFits(QWidget& window)
    {
        const QFontMetrics metrics(window.font());
        if (GetParam().pitch == Pitch::Fixed) {
            ASSERT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
                      metrics.horizontalAdvance(QLatin1Char('m')))
                << QFontInfo(window.font()).family().toStdString();
        }
        ExpectLayoutFits(window);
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
    FindControlAs<DatePicker>(&dialog, kFirstDate)->setDate(QDate(2028, 12, 28));
    FindControlAs<DatePicker>(&dialog, kLastDate)->setDate(QDate(2028, 9, 28));
    ExpectFits(dialog);
}

// Made larger, the window gives the room to the list and moves the commands along: still nothing
// overlaps, and nothing leaves the window.
TEST_P(LayoutTest, MainWindowFitsWhenMadeLarger)
{
    ScheduleSettings settings;
    settings.SchedulePath = "/srv/ais/schedule/x.sch";
    settings.DayOffset = 6;
    CQuorlinDlg dialog(settings, FtpCredentials{}, prompts, FileSystem::Local());
    dialog.resize(dialog.size() + QSize(150, 200));
    ExpectFits(dialog);
}

TEST_P(LayoutTest, CheckWindowFits)
{
    CCheckDlg dialog("100.100.100.100", "/srv/ftp/*.xml", "0295", FtpCredentials{}, prompts,
                     FileSystem::Local());
    ExpectFits(dialog);
}

// The preview would like more room than some screens have; it opens within its screen, however
// large the font, with room for its frame, and no smaller than its layout needs.
TEST_P(LayoutTest, PreviewOpensWithinItsScreen)
{
    const test::TimeZoneScope zone("Europe/Moscow");
    const GenerationRequest request =
        test::PreviewRequest("3600", {2017, 12, 5}, {2017, 12, 6}, 17, {{"a.ts", 30}, {"b.ts", 20}});
    test::RecordingMessages messages;
    PreviewSaveFolder saveFolder;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
    EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
}

TEST_P(LayoutTest, AboutBoxFits)
{
    CAboutDlg dialog;
    ExpectFits(dialog);
}

INSTANTIATE_TEST_SUITE_P(Locales, LayoutTest,
                         testing::Values(LayoutCase{"C", 1.0}, LayoutCase{"en_US", 1.0},
                                         LayoutCase{"de_DE", 1.0}, LayoutCase{"ja_JP", 1.0},
                                         LayoutCase{"en_GB", 1.0}, LayoutCase{"C", 1.5},
                                         LayoutCase{"en_US", 1.5}, LayoutCase{"ja_JP", 1.5},
                                         LayoutCase{"C", 1.0, Pitch::Fixed},
                                         LayoutCase{"de_DE", 1.5, Pitch::Fixed}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.locale) +
                                 (info.param.fontScale > 1 ? "_large" : "") +
                                 (info.param.pitch == Pitch::Fixed ? "_fixed_pitch" : "");
                         });

}  // namespace
}  // namespace quorlin
