// The campaign rules dialog alone, and as the main window opens it from the ad list.
#include "ui/CAdRulesDlg.h"

#include "campaign/AdRules.h"
#include "common/ControlId.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TimeField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimeEdit>
#include <QToolTip>

namespace quorlin {
namespace {

using test::ReadFile;
using test::TempDir;

// Searches the whole tree below the parent for an object name, which here is the label a user
// would read, such as "At most a day". A missing child fails the test through EXPECT, since ASSERT
// cannot be used in a function that returns a value, so the null still goes back to the caller.
template<typename Widget> Widget* Child(const QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Takes the dialog's first button box, so it suits dialogs with a single one. Whether this button
// is enabled is how the tests below tell if the shown rules may be confirmed.
QPushButton* OkButton(const QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The sample most tests start from. Days are bits from Monday up, so 0x1F is Monday to Friday.
// Hours are minutes from midnight: 1260 is 21 * 60 and 360 is 6 * 60, giving 21:00-06:00, a range
// that runs past midnight, and 720 to 780 is 12:00-13:00. The last day, both orders and the time
// between plays stay unset.
AdRules BeerRules()
{
    AdRules rules;
    rules.from = CalendarDate{2026, 3, 1};
    rules.days = 0x1F;
    rules.hours = {{1260, 360}, {720, 780}};
    rules.max = 6;
    rules.group = "alcohol";
    return rules;
}

// --- The dialog alone --------------------------------------------------------------------------

TEST(CAdRulesDlgTest, ShowsTheRulesAndGivesBackWhatItShows)
{
    // The group names passed in are the choices offered by the combo box; the ad's own group is
    // one of them and must not be listed twice.
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), BeerRules(), {"alcohol", "Sweets"});
    EXPECT_EQ(Child<QLabel>(&dialog, "Ad")->text(), "beer.ts");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "From set")->isChecked());
    EXPECT_EQ(Child<QDateEdit>(&dialog, "From")->date(), QDate(2026, 3, 1));
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "To set")->isChecked());
    // A date that is not set still has a field, but a disabled one, so its content cannot be
    // mistaken for a rule.
    EXPECT_FALSE(Child<QDateEdit>(&dialog, "To")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "Fri")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "Sat")->isChecked());
    auto* hours = Child<QListWidget>(&dialog, "Hours");
    ASSERT_EQ(hours->count(), 2);
    EXPECT_EQ(hours->item(0)->text(), "21:00-06:00");
    EXPECT_EQ(Child<QSpinBox>(&dialog, "At most a day")->value(), 6);
    EXPECT_EQ(Child<QComboBox>(&dialog, "Group")->currentText(), "alcohol");
    EXPECT_EQ(Child<QComboBox>(&dialog, "Group")->count(), 3);  // none, and the file's two groups
    // The rules are rebuilt from the widgets, so equality here means that nothing is lost or added
    // on the way in and out, the range over midnight included.
    EXPECT_EQ(dialog.Rules(), BeerRules());
    // Rules left at their defaults must come back as defaults: whatever an unset date or number
    // displays must not turn into a rule.
    EXPECT_EQ(CAdRulesDlg(QStringLiteral("x.ts"), AdRules(), {}).Rules(), AdRules());
}

TEST(CAdRulesDlgTest, EditsEveryRuleWithoutItsSyntax)
{
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), BeerRules(), {});
    Child<QCheckBox>(&dialog, "From set")->setChecked(false);
    Child<QCheckBox>(&dialog, "To set")->setChecked(true);
    Child<QDateEdit>(&dialog, "To")->setDate(QDate(2026, 4, 30));
    // click() toggles. Saturday was off and Monday on, so the mask goes from 0x1F to 0x3E, which
    // the expected value below writes as 0x1E | 0x20.
    Child<QCheckBox>(&dialog, "Sat")->click();
    Child<QCheckBox>(&dialog, "Mon")->click();
    auto* hours = Child<QListWidget>(&dialog, "Hours");
    hours->setCurrentRow(0);
    // Removal works on the current row, hence the setCurrentRow before it. Row 0 is 21:00-06:00,
    // which leaves only 12:00-13:00.
    Child<QPushButton>(&dialog, "Remove hours")->click();
    Child<TimeField>(&dialog, "Hours from")->setTime(QTime(22, 0));
    Child<TimeField>(&dialog, "Hours to")->setTime(QTime(0, 0));  // midnight ends the day
    Child<QPushButton>(&dialog, "Add hours")->click();
    Child<QSpinBox>(&dialog, "At most a day")->setValue(-1);  // "no limit"
    // Outer blanks are trimmed and the tab inside becomes a space. A tab separates the rules on a
    // line of the rules file, so one kept inside a group name would split it.
    Child<QComboBox>(&dialog, "Group")->setCurrentText(QStringLiteral("  wine\tand beer "));

    // Built from blank rules rather than from BeerRules, so the first day and the cap, both
    // switched off above, must come back unset.
    AdRules expected;
    expected.to = CalendarDate{2026, 4, 30};
    expected.days = 0x1E | 0x20;  // Tue to Sat
    // 22:00 is 1320. An end of 00:00 is given back as 1440, the end of the same day, and not as 0.
    expected.hours = {{720, 780}, {1320, 1440}};
    expected.group = "wine and beer";
    EXPECT_EQ(dialog.Rules(), expected);
    EXPECT_EQ(Child<QSpinBox>(&dialog, "At most a day")->text(), "no limit");
}

TEST(CAdRulesDlgTest, RulesThatCannotBeWrittenCannotBeConfirmed)
{
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), AdRules(), {});
    // Rules that restrict nothing are valid, so OK starts enabled and each refusal below comes
    // from the edits made here.
    EXPECT_TRUE(OkButton(&dialog)->isEnabled());
    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
        Child<QCheckBox>(&dialog, day)->setChecked(false);
    EXPECT_FALSE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "Problem")->text(), "Choose at least one day.");
    // One day is enough to clear the first problem, so the next refusal can only come from the
    // dates.
    Child<QCheckBox>(&dialog, "Sun")->setChecked(true);
    Child<QCheckBox>(&dialog, "From set")->setChecked(true);
    Child<QCheckBox>(&dialog, "To set")->setChecked(true);
    Child<QDateEdit>(&dialog, "From")->setDate(QDate(2026, 3, 2));
    Child<QDateEdit>(&dialog, "To")->setDate(QDate(2026, 3, 1));
    EXPECT_FALSE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "Problem")->text(), "The flight ends before it begins.");
    // A flight may begin and end on the same day: the limit lies between an equal last day, which
    // is accepted, and one a day earlier, which is not.
    Child<QDateEdit>(&dialog, "To")->setDate(QDate(2026, 3, 2));
    EXPECT_TRUE(OkButton(&dialog)->isEnabled());
}

// Every field shows its longest content whole, in each style this Qt has and in a larger font:
// with the cursor at the end of the text its first character is still in view.
TEST(CAdRulesDlgTest, EveryFieldShowsItsLongestContentWhole)
{
    // Font and style belong to the whole application, so both are noted here and put back after
    // the loops for the tests that follow. The style is kept by name because setStyle deletes the
    // style it replaces, which would leave a stored pointer dangling.
    const QFont font = QApplication::font();
    QStyle* const style = QApplication::style();
    const QString styleName = style->name();
    for (const QString& key : QStyleFactory::keys()) {
        for (const double scale : {1.0, 1.5}) {
            QApplication::setStyle(key);
            // Scaled from the saved font and not from the current one, so that 1.5 does not build
            // up from one style to the next.
            QFont scaled = font;
            scaled.setPointSizeF(font.pointSizeF() * scale);
            QApplication::setFont(scaled);
            AdRules rules = BeerRules();
            rules.from = CalendarDate{2028, 8, 28};  // wide digits
            rules.to = CalendarDate{2028, 8, 28};
            rules.max.reset();  // "no limit"
            CAdRulesDlg dialog(QStringLiteral("beer.ts"), rules, {});
            dialog.show();
            // The fields get their final size and scroll position only once the dialog is laid out
            // and shown, so measuring has to wait for this.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // Date fields and spin boxes hold their text in an inner line edit, which is looked up
            // inside them; the time fields are line edits themselves. Both kinds end up in one
            // list and are measured in the same way.
            std::vector<QLineEdit*> lines;
            for (const char* name : {"From", "To", "At most a day", "Plays a day", "Plays over the flight"})
                lines.push_back(Child<QAbstractSpinBox>(&dialog, name)->findChild<QLineEdit*>());
            for (const char* name : {"Hours from", "Hours to", "Apart"})
                lines.push_back(Child<QLineEdit>(&dialog, name));
            for (QLineEdit* line : lines) {
                ASSERT_NE(line, nullptr);
                // An inner line edit does not carry the name used to find its field, so the
                // message joins the parent's name to its own.
                const std::string name =
                    line->parentWidget()->objectName().toStdString() + "/" + line->objectName().toStdString();
                // Moving the cursor to the end makes a line edit scroll if its text is wider than
                // the field. The left edge then shows a later character, and the position found
                // there is above 0; when the text fits, it is 0.
                line->end(false);
                const QRect inside = line->contentsRect();
                EXPECT_EQ(line->cursorPositionAt(QPoint(inside.left() + 3, inside.center().y())), 0)
                    << name << " shows '" << line->text().toStdString() << "' cut in " << key.toStdString()
                    << " x" << scale;
            }
        }
    }
    QApplication::setFont(font);
    QApplication::setStyle(styleName);
}

// A click in a date puts the cursor in a part of the field; the digits typed next replace that
// part, where a bare cursor would take them for a longer number and drop them.
TEST(CAdRulesDlgTest, DigitsTypedAfterAClickReplaceThePartOfTheDateClicked)
{
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), BeerRules(), {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* from = Child<QDateEdit>(&dialog, "From");
    auto* line = from->findChild<QLineEdit*>();
    // A tenth of the width from the left falls within the year, the first part of the date.
    QTest::mouseClick(line, Qt::LeftButton, {},
                      QPoint(static_cast<int>(line->width() * 0.1), line->height() / 2));
    // Lets whatever the click has queued run before the first digit arrives.
    QApplication::processEvents();
    // Typed into the date field itself, not its inner line edit. Only the year may change: month
    // and day must still be those of BeerRules.
    QTest::keyClicks(from, QStringLiteral("2027"));  // the year of 2026-03-01
    EXPECT_EQ(from->date(), QDate(2027, 3, 1));
}

// A time is typed as a date is in the main window: whole, as text. Selected and typed over it
// means what was typed; what is not a time is kept as typed, marked, and cannot be confirmed.
TEST(CAdRulesDlgTest, ATimeIsTypedWholeAsText)
{
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), AdRules(), {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* start = Child<TimeField>(&dialog, "Hours from");
    // Clicks for the focus, selects everything with Ctrl+A and types over it, so the result does
    // not depend on what the previous call left in the field.
    const auto typeOver = [](QLineEdit* field, const char* text) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
    };
    // The colon may be left out; the last two digits are then the minutes, so "930" is 9:30 and
    // "0600" is 6:00.
    for (const auto& [typed, expected] :
         {std::pair{"06:00", QTime(6, 0)}, std::pair{"0600", QTime(6, 0)}, std::pair{"21:30", QTime(21, 30)},
          std::pair{"930", QTime(9, 30)}}) {
        typeOver(start, typed);
        EXPECT_TRUE(start->hasAcceptableInput()) << typed;
        EXPECT_EQ(start->time(), expected) << typed;
    }
    // An unfinished time must be neither completed nor put back to the last good value, and one
    // such end is enough to disable OK.
    typeOver(start, "06:");
    EXPECT_FALSE(start->hasAcceptableInput());
    EXPECT_EQ(start->text(), "06:");  // kept as typed
    EXPECT_FALSE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "Problem")->text(), "Type each end of the hours as 06:00 or 0600.");
    // This has the right shape but an hour out of range, so the pattern of digits alone does not
    // make a time acceptable.
    typeOver(start, "25:00");
    EXPECT_FALSE(start->hasAcceptableInput());
}

// A range typed into both fields and never added is kept on OK, as if "Add" had been pressed; a
// range with only one end typed cannot be confirmed. The note that no range means any time goes
// once there is a range.
TEST(CAdRulesDlgTest, OkKeepsARangeTypedButNotAdded)
{
    // Has days but no hours, so the list of ranges starts empty and the note about any time is
    // showing.
    AdRules weekdays;
    weekdays.days = 0x1F;
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), weekdays, {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(Child<QLabel>(&dialog, "Hours note")->text().startsWith("No ranges: any time."));
    auto* start = Child<TimeField>(&dialog, "Hours from");
    auto* end = Child<TimeField>(&dialog, "Hours to");
    // Selected first so that the typing replaces the field's content and does not add to it.
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("0600"));
    EXPECT_FALSE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "Problem")->text(), "Type both ends of the hours, then Add.");
    end->selectAll();
    QTest::keyClicks(end, QStringLiteral("10:00"));
    ASSERT_TRUE(OkButton(&dialog)->isEnabled());
    // Add is never pressed in this test, so OK itself must turn the two typed ends into a range:
    // 06:00 is 360 and 10:00 is 600.
    QTest::mouseClick(OkButton(&dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    AdRules expected = weekdays;
    expected.hours = {{360, 600}};
    EXPECT_EQ(dialog.Rules(), expected);
    EXPECT_FALSE(Child<QLabel>(&dialog, "Hours note")->text().contains("No ranges"));
}

// Orders and the time between plays, in the operator's words: an order leaves the cap aside, one
// order at a time, plays over the flight need both its ends.
TEST(CAdRulesDlgTest, EditsOrdersAndTheTimeBetweenPlays)
{
    CAdRulesDlg dialog(QStringLiteral("beer.ts"), BeerRules(), {});
    auto* daily = Child<QSpinBox>(&dialog, "Plays a day");
    auto* total = Child<QSpinBox>(&dialog, "Plays over the flight");
    auto* max = Child<QSpinBox>(&dialog, "At most a day");
    EXPECT_EQ(daily->text(), "no order");
    // Once a daily order is set, the cap and the order over the flight are both disabled, so the
    // three numbers cannot be in force together.
    daily->setValue(6);
    EXPECT_FALSE(max->isEnabled());
    EXPECT_FALSE(total->isEnabled());
    Child<QCheckBox>(&dialog, "Apart set")->setChecked(true);
    auto* apart = Child<QLineEdit>(&dialog, "Apart");
    // Hours and minutes, given back as minutes: 1:30 is 90.
    apart->setText(QStringLiteral("1:30"));
    AdRules expected = BeerRules();
    // BeerRules has a cap of 6, but rules with an order must come back without any cap.
    expected.max.reset();
    expected.daily = 6;
    expected.apart = 90;
    EXPECT_EQ(dialog.Rules(), expected);
    EXPECT_TRUE(OkButton(&dialog)->isEnabled());

    // -1 is the value shown as "no order". The daily order has to be withdrawn before the one over
    // the flight can be tried.
    daily->setValue(-1);
    total->setValue(40);  // the flight has a first day, not a last
    EXPECT_FALSE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "Problem")->text(),
              "Plays over the flight need its first and last day: set From and To.");
    Child<QCheckBox>(&dialog, "To set")->setChecked(true);
    Child<QDateEdit>(&dialog, "To")->setDate(QDate(2026, 3, 31));
    EXPECT_TRUE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(dialog.Rules().total, 40);
    apart->setText(QStringLiteral("0:00"));
    // setText does not emit textEdited, which a line edit sends only for a user's own edits, so
    // the signal is sent by hand to have the new text checked as if it had been typed. 0:00 lies
    // one minute below the shortest time allowed.
    emit apart->textEdited(apart->text());
    EXPECT_FALSE(OkButton(&dialog)->isEnabled());
    EXPECT_EQ(Child<QLabel>(&dialog, "Problem")->text(),
              "Type the time between plays as 0:30, from 0:01 to 24:00.");
}

// --- From the main window ----------------------------------------------------------------------

class CAdRulesDlgAdListTest : public testing::Test {
protected:
    // Starts each test with a main window whose ad list holds a.ts, b.ts and c.ts as rows 0, 1 and
    // 2. The ads are added through the Add button and a scripted answer, as a user would add them,
    // from a temporary media folder that has no media.rules yet; a test writes that file itself
    // when it needs one.
    CAdRulesDlgAdListTest()
    {
        // Lengths in seconds. They have to come from this file, as each ad written below holds
        // nothing but its own name as text.
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            m_dir.Write(std::string("media/") + name, name);
        m_dir.MakeFolder("schedule");
        ScheduleSettings settings;
        settings.ZoneID = "0295";
        settings.DayOffset = 6;
        settings.Period = 3600;
        settings.SpotDuration = 60;
        settings.TimeOffsetIndex = 17;  // +03:00, the clock's own offset in Moscow
        settings.SchedulePath = m_dir / "schedule/x.sch";
        // The clock is fixed, so the dates in schedule file names can be foretold: this one gives
        // 20171205.
        const Instant now = ToInstant({2017, 12, 5}, {10, 0, 0});
        m_window = std::make_unique<CQuorlinDlg>(settings, FtpCredentials{"morvant", "morvant"}, m_prompts,
                                                 FileSystem::Local(), [now] { return now; });
        m_window->show();
        // Keyboard focus is given only in an active window, and one of the tests below checks
        // where the focus goes.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        QStringList paths;
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            paths << QString::fromStdString(m_dir / (std::string("media/") + name));
        // The answer has to be queued before the click, because the file request is made and
        // answered while the click is being handled.
        m_prompts.openAnswers.push_back(paths);
        QTest::mouseClick(FindControlAs<QPushButton>(m_window.get(), kAddButton), Qt::LeftButton);
    }

    QListWidget* List() const { return FindControlAs<QListWidget>(m_window.get(), kAdList); }
    // The rectangle is in the coordinates of the list's viewport, which is why the mouse, menu and
    // hover events in these tests are sent to the viewport and not to the list.
    QPoint RowCenter(int row) const { return List()->visualItemRect(List()->item(row)).center(); }
    std::string RulesFile() const { return ReadFile(m_dir / "media/media.rules"); }

    // A person's double-click: the first click's press, then the second.
    void DoubleClick(int row) const
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(row));
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(row));
    }

    // Returns the tip for a row, or an empty string if none appears. The event is sent directly,
    // so the answer does not depend on the real pointer or on the usual delay before a tip.
    QString HoverText(int row) const
    {
        QToolTip::hideText();
        // A tip goes away only some time after hideText, so without this wait the text of an
        // earlier row could be read as this row's.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at = RowCenter(row);
        QHelpEvent hover(QEvent::ToolTip, at, List()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(List()->viewport(), &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // The order of the members matters. The zone is set before the window exists, and since
    // members are destroyed in reverse, the window goes first, while the prompts and the folder it
    // uses are still there.
    test::TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    test::ScriptedPrompts m_prompts;
    std::unique_ptr<CQuorlinDlg> m_window;
};

TEST_F(CAdRulesDlgAdListTest, ADoubleClickEditsTheRowsRulesAndKeepsTheRestOfTheFile)
{
    // A file chosen to be hard to preserve: Windows line ends, comments, a blank line, an ad that
    // is not in the list, and no line end after the last entry.
    const std::string before = "# campaign rules\r\nc.ts\tgroup=x\r\n\r\n# old contracts\r\nold.ts\tmax=1";
    m_dir.Write("media/media.rules", before);
    QStringList shownAd;
    // Must be set up before the double-click, which returns only after the dialog has closed; the
    // checks after it can therefore read what was captured here.
    test::WhenModalOpens([&](QWidget* modal) {
        auto* rules = qobject_cast<CAdRulesDlg*>(modal);
        ASSERT_NE(rules, nullptr);
        shownAd << Child<QLabel>(rules, "Ad")->text();
        Child<QCheckBox>(rules, "Sat")->setChecked(false);
        Child<QCheckBox>(rules, "Sun")->setChecked(false);
        Child<QSpinBox>(rules, "At most a day")->setValue(3);
        QTest::mouseClick(OkButton(rules), Qt::LeftButton);
    });
    DoubleClick(1);
    EXPECT_EQ(shownAd, QStringList{"b.ts"});
    // The old bytes stay as they were. The save first ends the unfinished last line, then adds the
    // new one, both with the file's own \r\n. Saturday and Sunday taken from a full week are
    // written as Mon-Fri.
    EXPECT_EQ(RulesFile(), before + "\r\nb.ts\tdays=Mon-Fri\tmax=3\r\n");
    EXPECT_TRUE(m_prompts.messages.empty());
    // The full listing would show any temporary or backup copy that a save had left beside the
    // rules.
    EXPECT_EQ(test::ListNames(m_dir / "media"),
              (std::vector<std::string>{"a.md5", "a.ts", "b.md5", "b.ts", "c.md5", "c.ts", "media.duration",
                                        "media.rules"}));

    // Opened again, it shows what was saved; Cancel writes nothing.
    AdRules shown;
    test::WhenModalOpens([&](QWidget* modal) {
        auto* rules = qobject_cast<CAdRulesDlg*>(modal);
        ASSERT_NE(rules, nullptr);
        shown = rules->Rules();
        rules->reject();
    });
    DoubleClick(1);
    EXPECT_EQ(shown.days, 0x1F);
    EXPECT_EQ(shown.max, 3);
    EXPECT_EQ(RulesFile(), before + "\r\nb.ts\tdays=Mon-Fri\tmax=3\r\n");
}

TEST_F(CAdRulesDlgAdListTest, TheListsContextMenuOpensTheRulesOfTheRowUnderIt)
{
    QStringList items;
    QString edited;
    // The menu runs its own event loop inside sendEvent below, so the code that drives it has to
    // be queued beforehand; the timer fires once that loop is running.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions())
            items << action->text();
        // Set up inside the menu's loop and before the trigger, since triggering the action is
        // what opens the dialog.
        test::WhenModalOpens([&](QWidget* modal) {
            edited = Child<QLabel>(modal, "Ad")->text();
            Child<QComboBox>(modal, "Group")->setCurrentText(QStringLiteral("cars"));
            QTest::mouseClick(OkButton(modal), Qt::LeftButton);
        });
        menu->actions().front()->trigger();
        menu->close();
    });
    const QPoint at = RowCenter(2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, List()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(List()->viewport(), &event);
    // Stops here if the timer found no menu, because front() on an empty list is not allowed.
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front(), "&Rules of 'c.ts'...");
    EXPECT_EQ(edited, "c.ts");
    // There was no rules file, so the save creates one; with no line ends to follow, it uses a
    // plain \n.
    EXPECT_EQ(RulesFile(), "c.ts\tgroup=cars\n");
}

// The rules of every ad without rules of its own: the * line of the row's folder, edited in the
// same dialog, and shown on the hover of an ad that takes them.
TEST_F(CAdRulesDlgAdListTest, TheListsContextMenuEditsTheRulesOfEveryAdWithoutRulesOfItsOwn)
{
    // c.ts has a line of its own, so the test can tell an ad that takes the common rules from one
    // that does not.
    m_dir.Write("media/media.rules", "c.ts\tmax=1\n");
    QString edited;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        test::WhenModalOpens([&](QWidget* modal) {
            edited = Child<QLabel>(modal, "Ad")->text();
            Child<QCheckBox>(modal, "Sat")->setChecked(false);
            Child<QCheckBox>(modal, "Sun")->setChecked(false);
            QTest::mouseClick(OkButton(modal), Qt::LeftButton);
        });
        // Guards the indexing of the second action, the one that edits the common rules.
        ASSERT_GE(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[1]->text(), "Rules of &every ad without rules of its own...");
        menu->actions()[1]->trigger();
        menu->close();
    });
    const QPoint at = RowCenter(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, List()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(List()->viewport(), &event);
    EXPECT_EQ(edited, "Every ad without rules of its own");
    // The * line is added after the existing one, and the rules of c.ts are left alone even though
    // they come first.
    EXPECT_EQ(RulesFile(), "c.ts\tmax=1\n*\tdays=Mon-Fri\n");
    EXPECT_EQ(HoverText(0), "The rules of every ad without rules of its own:\nDays: Mon-Fri");
    EXPECT_EQ(HoverText(2), "Plays per day: at most 1");  // its own line replaces the * line whole
}

TEST_F(CAdRulesDlgAdListTest, ARowWithRulesShowsThemOnHover)
{
    // Written after the ads were added, so the tip has to come from reading the file again and not
    // from anything remembered at that time.
    m_dir.Write("media/media.rules",
                "a.ts\tfrom=2026-03-01\tto=2026-03-31\tdays=Mon-Fri\thours=06:00-10:00,16:00-19:00\n");
    EXPECT_EQ(HoverText(0),
              "Flight: 2026-03-01 to 2026-03-31\nDays: Mon-Fri\nHours: 06:00-10:00, 16:00-19:00");
    // With neither a line of its own nor a * line, an ad shows no tip at all.
    EXPECT_EQ(HoverText(1), "");
    // The file as it stands at the moment of the hover, faults included.
    m_dir.Write("media/media.rules", "a.ts\tmax=2\nb.ts\tdays=Xyz\n");
    // A line with a path may be too wide for the screen and broken (the offscreen screen under
    // Wine): these are compared without the breaks.
    EXPECT_EQ(HoverText(0).remove(QLatin1Char('\n')).left(37),
              "Bad campaign rules in '" + QString::fromStdString(m_dir / "media/media.rules").left(14));
    // Row 0 has just shown the same report although its own line, max=2, is sound: a fault on one
    // line stands in for the rules of the whole file.
    EXPECT_TRUE(HoverText(1).remove(QLatin1Char('\n')).contains("line 2: 'days' must be"));
}

TEST_F(CAdRulesDlgAdListTest, ABadFileRefusesGenerateAndPreviewAndWritesNothing)
{
    const std::string rules =
        m_dir.Write("media/media.rules", "a.ts\tmax=2\nb.ts\tto=2026-01-01\tfrom=2026-02-01\n");
    for (const int button : {kGenerateButton, kPreviewButton}) {
        m_prompts.messages.clear();
        // The focus is first put elsewhere, so finding it on the ad list afterwards shows that the
        // refusal moved it there.
        FindControl(m_window.get(), kZoneIdEdit)->setFocus();
        QTest::mouseClick(FindControlAs<QPushButton>(m_window.get(), button), Qt::LeftButton);
        EXPECT_EQ(m_prompts.Texts(),
                  std::vector<std::string>{"Bad campaign rules in '" + rules +
                                           "', line 2: 'to' 2026-01-01 comes before 'from' "
                                           "2026-02-01."});
        EXPECT_EQ(QApplication::focusWidget(), List());
    }
    // The check comes before any output: neither refused button has left a file behind.
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
    // Put right on disk, the next Generate obeys it at once.
    m_dir.Write("media/media.rules", "b.ts\tmax=0\n");
    m_prompts.messages.clear();
    QTest::mouseClick(FindControlAs<QPushButton>(m_window.get(), kGenerateButton), Qt::LeftButton);
    EXPECT_EQ(m_prompts.Texts(), std::vector<std::string>{"All done !!!"});
    // The name is made of the fixed clock's date and the zone ID from the settings. With max=0,
    // b.ts may play zero times a day, so its name must not occur in the schedule.
    const std::string written = ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch");
    EXPECT_EQ(written.find("b.ts"), std::string::npos);
}

TEST_F(CAdRulesDlgAdListTest, PreviewWarnsOfAdsThatNeverPlayBeforeItShowsTheRun)
{
    // This flight ended almost a year before the fixed clock, so c.ts has two reasons never to
    // play. The warning below gives just one, its length.
    m_dir.Write("media/media.rules", "c.ts\tfrom=2016-12-01\tto=2016-12-31\n");
    // With a budget of 25 s, a.ts at 30 s and c.ts at 45 s no longer fit, while b.ts at 20 s does
    // and stays out of the warning.
    FindControlAs<QLineEdit>(m_window.get(), kSpotEdit)->setText(QStringLiteral("25"));
    bool previewOpened = false;
    // The watch for the preview starts only when the warning is shown, so previewOpened can become
    // true only if the preview opens after it.
    m_prompts.onMessage = [&] {
        test::WhenModalOpens([&](QWidget* modal) {
            previewOpened = modal->windowTitle() == "Preview";
            modal->close();
        });
    };
    QTest::mouseClick(FindControlAs<QPushButton>(m_window.get(), kPreviewButton), Qt::LeftButton);
    EXPECT_EQ(m_prompts.Texts(),
              std::vector<std::string>{"These ads never play in the whole run:\n"
                                       "'a.ts': longer than the spot budget (30 s, the budget 25 s)\n"
                                       "'c.ts': longer than the spot budget (45 s, the budget 25 s)"});
    EXPECT_TRUE(previewOpened);
    // The preview works out the run without writing any schedule.
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
}

}  // namespace
}  // namespace quorlin
