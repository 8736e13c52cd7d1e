// Dates typed into the main window's date fields with real key events, in the locales the layout
// tests use: a whole date in the field's own form or in the ISO form gives exactly that date, and
// anything else stays as typed, marked, and is refused by the commands that read it.
#include "ui/DatePicker.h"

#include "common/ControlId.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quorlin {
namespace {

enum class Field { First, Last };

struct TypedCase {
    const char* locale;
    Field field;
    const char* typed;
    QDate expected;  // invalid: refused
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.locale << (c.field == Field::First ? " first date " : " last date ") << '"' << c.typed << '"';
}

// The main window on 5 December 2017, in a locale, with a schedule location.
class DatePickerTest : public testing::Test {
protected:
    std::unique_ptr<CQuorlinDlg> Open(const char* locale)
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        ScheduleSettings settings;
        settings.ZoneID = "0295";
        settings.DayOffset = 6;
        settings.SchedulePath = m_dir / "x.sch";
        const Instant now = ToInstant({2017, 12, 5}, {10, 0, 0});
        auto window = std::make_unique<CQuorlinDlg>(settings, FtpCredentials{}, m_prompts,
                                                    FileSystem::Local(), [now] { return now; });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    ~DatePickerTest() override { QLocale::setDefault(m_locale); }

    // As a person does it: a click into the field, Ctrl+A and Backspace, the keys one by one, then
    // Tab.
    static void Type(CQuorlinDlg& window, DatePicker& picker, const QString& text)
    {
        QLineEdit& edit = *picker.lineEdit();
        QTest::mouseClick(&edit, Qt::LeftButton, {}, edit.rect().center());
        QWindow* keys = window.windowHandle();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(keys, c.toLatin1());
        QTest::keyClick(keys, Qt::Key_Tab);
    }
    static QString ScheduleName(const CQuorlinDlg& window)
    {
        return QDir::fromNativeSeparators(FindControlAs<QLineEdit>(&window, kScheduleEdit)->text())
            .section(QLatin1Char('/'), -1);
    }

    test::TimeZoneScope m_zone{"Europe/Moscow"};
    test::TempDir m_dir;
    test::ScriptedPrompts m_prompts;
    QLocale m_locale;
};

class DatePickerTypedDateTest : public DatePickerTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(DatePickerTypedDateTest, IsTheDateTypedOrVisiblyNotADate)
{
    const TypedCase& c = GetParam();
    const auto window = Open(c.locale);
    auto& picker = *FindControlAs<DatePicker>(window.get(), c.field == Field::First ? kFirstDate : kLastDate);
    Type(*window, picker, QString::fromUtf8(c.typed));

    if (c.expected.isValid()) {
        EXPECT_TRUE(picker.hasAcceptableInput());
        EXPECT_EQ(picker.date(), c.expected);
        // Shown in the field's own form once the person has left it.
        EXPECT_EQ(picker.currentText(), QLocale().toString(c.expected, picker.DisplayFormat()));
        if (c.field == Field::First) {
            EXPECT_EQ(ScheduleName(*window),
                      c.expected.toString(QStringLiteral("yyyyMMdd")) + "-0295-VORN-1.sch");
        }
    } else {
        EXPECT_FALSE(picker.hasAcceptableInput());
        EXPECT_EQ(picker.currentText(), QString::fromUtf8(c.typed));  // as typed, not another date
        EXPECT_EQ(picker.date(), QDate(2017, 12, 5));
        EXPECT_EQ(picker.lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_FALSE(picker.toolTip().isEmpty());
        EXPECT_EQ(ScheduleName(*window), QStringLiteral("20171205-0295-VORN-1.sch"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DatePickerTypedDateTest,
    testing::Values(
        // The field's own form in each locale, with and without leading zeros, any case of a name.
        TypedCase{"C", Field::First, "15 Feb 2027", QDate(2027, 2, 15)},
        TypedCase{"C", Field::Last, "31 Jan 2027", QDate(2027, 1, 31)},
        TypedCase{"C", Field::First, "15 feb 2027", QDate(2027, 2, 15)},
        TypedCase{"de_DE", Field::First, "20.03.2027", QDate(2027, 3, 20)},
        TypedCase{"de_DE", Field::Last, "5.3.2027", QDate(2027, 3, 5)},
        TypedCase{"en_US", Field::First, "2/15/2027", QDate(2027, 2, 15)},
        TypedCase{"ja_JP", Field::First, "2027/02/15", QDate(2027, 2, 15)},
        TypedCase{"en_GB", Field::Last, "15/02/2027", QDate(2027, 2, 15)},
        // The ISO form in every locale.
        TypedCase{"C", Field::First, "2027-02-15", QDate(2027, 2, 15)},
        TypedCase{"en_US", Field::Last, "2027-02-15", QDate(2027, 2, 15)},
        // Partial, impossible or another form: refused, never another date.
        TypedCase{"C", Field::First, "15 Feb", QDate()}, TypedCase{"C", Field::Last, "31 Feb 2027", QDate()},
        TypedCase{"de_DE", Field::First, "20.03.27", QDate()},  // the field shows four-digit years
        TypedCase{"de_DE", Field::First, "20.03.0027", QDate()},  // before the calendar's range
        TypedCase{"en_US", Field::First, "15/2/2027", QDate()},
        TypedCase{"en_GB", Field::Last, "2027-13-01", QDate()},
        TypedCase{"ja_JP", Field::First, "", QDate()}),
    [](const testing::TestParamInfo<TypedCase>& info) { return "row" + std::to_string(info.index); });

// A date that is not one keeps Preview and Generate from running: they say what to type and put
// the focus back into the field.
TEST_F(DatePickerTest, ACommandRefusesATextThatIsNotADate)
{
    const auto window = Open("C");
    auto& last = *FindControlAs<DatePicker>(window.get(), kLastDate);
    Type(*window, last, QStringLiteral("31 Feb 2027"));
    QTest::mouseClick(FindControlAs<QPushButton>(window.get(), kPreviewButton), Qt::LeftButton);
    EXPECT_EQ(
        m_prompts.Texts(),
        std::vector<std::string>{"'31 Feb 2027' is not a date: type it as 5 Dec 2017 or as 2017-12-05."});
    EXPECT_EQ(QApplication::focusWidget(), &last);
    EXPECT_EQ(last.currentText(), QStringLiteral("31 Feb 2027"));
}

// The calendar stays: Alt+Down opens it on the field's date, the arrow keys move, Enter picks.
TEST_F(DatePickerTest, TheCalendarPicksADateWithTheKeyboard)
{
    const auto window = Open("en_GB");
    auto& first = *FindControlAs<DatePicker>(window.get(), kFirstDate);
    first.setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = first.Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2017, 12, 5));
    QWindow* popup = calendar->window()->windowHandle();
    QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Down);  // a week on
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(first.Calendar(), nullptr);
    EXPECT_EQ(first.date(), QDate(2017, 12, 13));
    EXPECT_EQ(first.currentText(), QStringLiteral("13/12/2017"));
    EXPECT_EQ(ScheduleName(*window), QStringLiteral("20171213-0295-VORN-1.sch"));
    // Up and Down in the field step a day.
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(first.date(), QDate(2017, 12, 14));
}

}  // namespace
}  // namespace quorlin
