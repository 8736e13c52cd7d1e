/*
 * Drives the main window through its own widgets and checks what it shows, what Settings() returns
 * and which files end up on disk. The fixture prepares a temporary media folder and an empty
 * schedule folder, fixes the time zone and the clock, and gives the window scripted prompts in
 * place of file dialogs and message boxes. A test queues the answers a prompt will need, then
 * clicks or types, then reads the widgets, the recorded prompts and the folders. The answers have
 * to be queued first, because the click returns with the prompt already handled. Tests that depend
 * on keyboard focus show the window and wait until it is active. Two parameterised suites reuse
 * the same fixture.
 */
#include "ui/CQuorlinDlg.h"

#include "app/BuildInfo.h"

#include "common/ControlId.h"
#include "schedule/TimeZoneTable.h"
#include "support/FaultyFileSystem.h"
#include "support/GoldenSchedule.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/ControlLookup.h"
#include "ui/DatePicker.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace quorlin {
namespace {

using test::ReadFile;
using test::ScriptedPrompts;
using test::TempDir;
using test::TimeZoneScope;

// The settings a first run reads: every value at its stored default.
ScheduleSettings FirstRunSettings()
{
    // Zero, zero and -1 stand for values not stored yet: the window turns them into 10, 10 and the
    // row of the current time zone. The remaining values pass through unchanged, which the
    // first-run test relies on when it compares the whole structure.
    ScheduleSettings settings;
    settings.Period = 0;
    settings.SpotDuration = 0;
    settings.TimeOffsetIndex = -1;
    settings.DayOffset = 6;
    settings.ZoneID = "0295";
    settings.IP = "192.168.1.10";
    return settings;
}

// The dialog keeps working with prompts and disk while it lives, so both are members here and the
// dialog is a local of the test body: it is destroyed before them.
class CQuorlinDlgTest : public testing::Test {
protected:
    CQuorlinDlgTest()
    {
        // Name and duration are separated by a tab. The three durations differ, so a row that lost
        // its own duration while being moved would show up in Rows().
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            m_dir.Write(std::string("media/") + name, name);
        // The folder starts empty, so a listing of it shows exactly what the window wrote there.
        m_dir.MakeFolder("schedule");
    }

    // The window as the program builds it, on 5 December 2017 at 10:00 local time.
    std::unique_ptr<CQuorlinDlg> Open(const ScheduleSettings& settings = FirstRunSettings())
    {
        // The date and time are converted under the time zone in force at this moment, so a test
        // that wants another zone must set it up before calling Open(). The resulting instant is
        // copied into the clock function and does not advance during the test.
        const Instant now = ToInstant({2017, 12, 5}, {10, 0, 0});
        auto dialog = std::make_unique<CQuorlinDlg>(settings, FtpCredentials{"morvant", "morvant"}, prompts,
                                                    disk, [now] { return now; });
        return dialog;
    }

    template<typename Widget = QWidget> static Widget* Control(const CQuorlinDlg& dialog, int id)
    {
        // The lookup and the cast are one step: a missing control and one of another type both
        // give null. An ASSERT macro cannot be used in a function that returns a value, so the
        // failure is recorded with the control's id and the null still goes back to the caller.
        auto* widget = FindControlAs<Widget>(&dialog, id);
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static QString ScheduleField(const CQuorlinDlg& dialog)
    {
        return Control<QLineEdit>(dialog, kScheduleEdit)->text();
    }
    static void Click(const CQuorlinDlg& dialog, int id)
    {
        QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);
    }
    static std::vector<bool> States(const CQuorlinDlg& dialog)  // Remove, Up, Down, Generate
    {
        return {Control(dialog, kRemoveButton)->isEnabled(), Control(dialog, kUpButton)->isEnabled(),
                Control(dialog, kDownButton)->isEnabled(), Control(dialog, kGenerateButton)->isEnabled()};
    }
    static QStringList Rows(const CQuorlinDlg& dialog)
    {
        // Joins the visible text with the number kept under Qt::UserRole, so a.ts of 30 seconds
        // reads "a.ts=30". Comparing the pair shows that text and duration moved together. An item
        // without that data would read as 0.
        QStringList rows;
        auto* list = Control<QListWidget>(dialog, kAdList);
        for (int row = 0; row < list->count(); ++row)
            rows << QStringLiteral("%1=%2")
                        .arg(list->item(row)->text())
                        .arg(list->item(row)->data(Qt::UserRole).toInt());
        return rows;
    }

    void AddAds(CQuorlinDlg& dialog, const QStringList& names)
    {
        // The order of the names is the order in which the files are handed to the window, and so
        // the order of the rows.
        QStringList paths;
        for (const QString& name : names)
            paths << QString::fromStdString(m_dir / ("media/" + name.toStdString()));
        prompts.openAnswers.push_back(paths);
        Click(dialog, kAddButton);
    }
    void ChooseScheduleLocation(CQuorlinDlg& dialog)
    {
        // Just the folder of this answer matters: the window replaces any.sch with a name built
        // from the first date, the Zone ID and the revision, such as 20171205-0295-VORN-1.sch.
        prompts.saveAnswers.push_back(QString::fromStdString(m_dir / "schedule/any.sch"));
        Click(dialog, kScheduleBrowse);
    }
    // Three ads, an avail an hour, a minute of spots, 5 and 6 December: ready for Generate.
    void PrepareTwoDays(CQuorlinDlg& dialog)
    {
        // The period and spot length are merely typed here. Settings() goes on returning the
        // earlier values until Generate accepts the new ones. The first date stays at the clock's
        // day, 5 December, so moving the last date to the 6th gives two days.
        ChooseScheduleLocation(dialog);
        AddAds(dialog, {"a.ts", "b.ts", "c.ts"});
        Control<QLineEdit>(dialog, kPeriodEdit)->setText("3600");
        Control<QLineEdit>(dialog, kSpotEdit)->setText("60");
        Control<DatePicker>(dialog, kLastDate)->setDate(QDate(2017, 12, 6));
    }

    // Declared first, so the zone is in force before the other members are built and is restored
    // after they are gone. The golden schedule comparison and the expected row 17 (+03:00) both
    // depend on it.
    TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    ScriptedPrompts prompts;
    test::FaultyFileSystem disk;  // the window's disk: the machine's own, with the faults a test sets
};

// One time zone with the row the window must select for it and the text of that row. The row is
// also the value expected in TimeOffsetIndex.
struct FirstRunCase {
    const char* zone;
    int row;
    const char* label;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// structure. Without it a failing case would be printed as raw bytes instead of the zone's name.
void PrintTo(const FirstRunCase& c, std::ostream* os)
{
    *os << c.zone;
}

class CQuorlinDlgFirstRunTest : public CQuorlinDlgTest, public testing::WithParamInterface<FirstRunCase> {};

// With nothing stored, the window has to fill in every field itself. The test first checks the
// widgets one by one, then the settings as a whole, so a value shown correctly but reported
// wrongly is caught too.
TEST_P(CQuorlinDlgFirstRunTest, ShowsTheDefaultsAndTheTimeZoneOfTheStandardOffset)
{
    // Overrides the fixture's zone for this test body. It must come before Open(), which reads the
    // zone both for the clock and for the row to select.
    TimeZoneScope zone(GetParam().zone);
    const auto dialog = Open();
    EXPECT_EQ(Control<QComboBox>(*dialog, kTimeZoneList)->currentText(), GetParam().label);
    // The table's rows, then the clock's own offset, which no zone chooses by itself.
    EXPECT_EQ(Control<QComboBox>(*dialog, kTimeZoneList)->count(), 40);
    // With 40 entries the last index is 39, so the table's own rows are 0 to 38.
    EXPECT_EQ(Control<QComboBox>(*dialog, kTimeZoneList)->itemText(39), "local");
    EXPECT_EQ(Control<QLineEdit>(*dialog, kZoneIdEdit)->text(), "0295");
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPeriodEdit)->text(), "10");
    EXPECT_EQ(Control<QLineEdit>(*dialog, kSpotEdit)->text(), "10");
    EXPECT_EQ(Control<QComboBox>(*dialog, kDayOffsetList)->currentText(), "6");
    EXPECT_EQ(Control<QComboBox>(*dialog, kRevisionList)->currentText(), "1");
    EXPECT_EQ(Control<QComboBox>(*dialog, kRevisionList)->count(), 5);
    // A day offset of 6 makes the broadcast day start at 06:00:00 and end one second short of 24
    // hours later, at 05:59:59. The two fields follow the offset and cannot be edited.
    EXPECT_EQ(Control<QTimeEdit>(*dialog, kFromTime)->time(), QTime(6, 0, 0));
    EXPECT_EQ(Control<QTimeEdit>(*dialog, kToTime)->time(), QTime(5, 59, 59));
    EXPECT_FALSE(Control(*dialog, kFromTime)->isEnabled());
    EXPECT_FALSE(Control(*dialog, kToTime)->isEnabled());
    EXPECT_EQ(Control<DatePicker>(*dialog, kFirstDate)->date(), QDate(2017, 12, 5));
    EXPECT_EQ(Control<DatePicker>(*dialog, kLastDate)->date(), QDate(2017, 12, 5));
    EXPECT_EQ(ScheduleField(*dialog), "");
    // No row is selected, which turns off Remove, Up and Down, and there are neither ads nor a
    // schedule location, which turns off Generate.
    EXPECT_EQ(States(*dialog), (std::vector<bool>{false, false, false, false}));

    // Three values are expected to differ from what was passed in: 0 becomes 10 twice, and -1
    // becomes the selected row. Comparing the whole structure also proves that the window left the
    // others alone.
    ScheduleSettings expected = FirstRunSettings();
    expected.Period = 10;
    expected.SpotDuration = 10;
    expected.TimeOffsetIndex = GetParam().row;
    EXPECT_EQ(dialog->Settings(), expected);
}

// The cases cover whole hours, zero, which is labelled "Z", and offsets with a part of an hour on
// both sides of zero. The row numbers are positions in the time zone table, so inserting a row
// there shifts those after it.
INSTANTIATE_TEST_SUITE_P(Zones, CQuorlinDlgFirstRunTest,
                         testing::Values(FirstRunCase{"Asia/Bangkok", 26, "+07:00"},
                                         FirstRunCase{"UTC", 14, "Z"},
                                         FirstRunCase{"Asia/Kathmandu", 23, "+05:45"},
                                         // In summer too: the standard offset decides.
                                         FirstRunCase{"America/St_Johns", 10, "-03:30"}));

// The list has rows 0 to 39, so 40 is the first index past the end. It selects nothing, yet
// Settings() hands the stored 40 back rather than the list's -1. A stored -1 is a different case:
// there the window picks the row from the current zone.
TEST_F(CQuorlinDlgTest, AStoredRowOutsideTheTableSelectsNothing)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.TimeOffsetIndex = 40;
    settings.DayOffset = 12;
    const auto dialog = Open(settings);
    EXPECT_EQ(Control<QComboBox>(*dialog, kTimeZoneList)->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>(*dialog, kDayOffsetList)->currentIndex(), -1);
    EXPECT_EQ(dialog->Settings().TimeOffsetIndex, 40);
}

// The fixture's zone has a row of its own in the table, 17. Getting 39 back shows that a stored
// "local" is kept as such and not resolved to the row with the same offset.
TEST_F(CQuorlinDlgTest, AStoredRowOfTheClocksOwnOffsetIsReadBackAsThatRow)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.TimeOffsetIndex = 39;
    const auto dialog = Open(settings);
    EXPECT_EQ(Control<QComboBox>(*dialog, kTimeZoneList)->currentText(), "local");
    EXPECT_EQ(dialog->Settings().TimeOffsetIndex, 39);
}

// Values too small to use, 5 and -3, are both raised to 10 on opening. The second half separates
// the field from the accepted value: after typing, the field holds 3600 while Settings() still
// says 10.
TEST_F(CQuorlinDlgTest, APeriodBelowTenIsShownAndKeptAsTenUntilGenerateAcceptsAnother)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.Period = 5;
    settings.SpotDuration = -3;
    const auto dialog = Open(settings);
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPeriodEdit)->text(), "10");
    auto* period = Control<QLineEdit>(*dialog, kPeriodEdit);
    // Selecting the old text first makes the first key replace it; otherwise the digits would be
    // added to "10". QTest delivers the keys straight to the widget, so the window does not have
    // to be shown.
    period->selectAll();
    QTest::keyClicks(period, "3600");
    EXPECT_EQ(dialog->Settings().Period, 10);  // typed, not yet accepted
    EXPECT_EQ(dialog->Settings().SpotDuration, 10);
}

// The schedule path is rebuilt from its folder, the first date, the Zone ID and the revision. The
// stored name old.sch is therefore already gone when the window opens, and the rest of the test
// follows the Zone ID through an empty and an invalid state.
TEST_F(CQuorlinDlgTest, EveryKeystrokeInTheZoneIdRebuildsTheScheduleName)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.SchedulePath = "/srv/ais/schedule/old.sch";
    const auto dialog = Open(settings);
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20171205-0295-VORN-1.sch");

    auto* zone = Control<QLineEdit>(*dialog, kZoneIdEdit);
    zone->selectAll();
    QTest::keyClick(zone, Qt::Key_Backspace);
    // An empty Zone ID still leaves its place in the name, hence the two hyphens in a row.
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20171205--VORN-1.sch");
    QTest::keyClick(zone, Qt::Key_0);
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20171205-0-VORN-1.sch");
    QTest::keyClicks(zone, "A1g");  // not valid yet, and still shown
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20171205-0A1g-VORN-1.sch");
    // The unfinished text reaches the settings as well as the name. Whether it is four hex digits
    // is checked when Generate is pressed, not while typing.
    EXPECT_EQ(dialog->Settings().ZoneID, "0A1g");
    EXPECT_EQ(dialog->Settings().SchedulePath, "/srv/ais/schedule/20171205-0A1g-VORN-1.sch");
}

// The name belongs to the first day of the range, so the first date is part of it and the last
// date is not.
TEST_F(CQuorlinDlgTest, RevisionAndFirstDateRebuildTheNameButTheLastDateDoesNot)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.SchedulePath = "/srv/ais/schedule/old.sch";
    const auto dialog = Open(settings);
    auto* revision = Control<QComboBox>(*dialog, kRevisionList);
    // With the list closed, the Down key moves the selection by one row, so two presses take the
    // revision from 1 to 3.
    QTest::keyClick(revision, Qt::Key_Down);
    QTest::keyClick(revision, Qt::Key_Down);
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20171205-0295-VORN-3.sch");

    // This puts the first date after the last date, which is still 5 December 2017. The name is
    // rebuilt all the same.
    Control<DatePicker>(*dialog, kFirstDate)->setDate(QDate(2018, 1, 2));
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20180102-0295-VORN-3.sch");

    Control<DatePicker>(*dialog, kLastDate)->setDate(QDate(2018, 2, 3));
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20180102-0295-VORN-3.sch");
}

// The To time is the From time plus 24 hours less one second, wrapped at midnight: offset 0 gives
// 00:00:00 to 23:59:59 and offset 10 gives 10:00:00 to 09:59:59. Six Up keys go from the stored 6
// to 0, and ten Down keys from there to 10.
TEST_F(CQuorlinDlgTest, TheDayOffsetSetsFromAndToButNotTheName)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.SchedulePath = "/srv/ais/schedule/old.sch";
    const auto dialog = Open(settings);
    auto* dayOffset = Control<QComboBox>(*dialog, kDayOffsetList);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(dayOffset, Qt::Key_Up);
    EXPECT_EQ(Control<QTimeEdit>(*dialog, kFromTime)->time(), QTime(0, 0, 0));
    EXPECT_EQ(Control<QTimeEdit>(*dialog, kToTime)->time(), QTime(23, 59, 59));
    EXPECT_EQ(dialog->Settings().DayOffset, 0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(dayOffset, Qt::Key_Down);
    EXPECT_EQ(Control<QTimeEdit>(*dialog, kFromTime)->time(), QTime(10, 0, 0));
    EXPECT_EQ(Control<QTimeEdit>(*dialog, kToTime)->time(), QTime(9, 59, 59));
    EXPECT_EQ(ScheduleField(*dialog), "/srv/ais/schedule/20171205-0295-VORN-1.sch");
}

// On 25 March 2018 clocks in Berlin jump from 02:00 to 03:00. Working out From by adding six
// elapsed hours to midnight would give 07:00, so the test holds the window to plain clock
// arithmetic: 06:00:00 to 05:59:59.
TEST_F(CQuorlinDlgTest, SummerTimeChangeTodayDoesNotShiftFromAndTo)
{
    // Must precede the conversion on the next line, which reads the zone. The window is built
    // directly here because Open() fixes its own date.
    TimeZoneScope berlin("Europe/Berlin");
    const Instant changeDay = ToInstant({2018, 3, 25}, {12, 0, 0});
    CQuorlinDlg dialog(FirstRunSettings(), {}, prompts, disk, [changeDay] { return changeDay; });
    EXPECT_EQ(Control<QTimeEdit>(dialog, kFromTime)->time(), QTime(6, 0, 0));
    EXPECT_EQ(Control<QTimeEdit>(dialog, kToTime)->time(), QTime(5, 59, 59));
}

// Follows one ad, c.ts with 45 seconds, down the list and back, checking at each stop that its
// duration travels with it and that the buttons fit the selected position. Generate stays off
// throughout: there are rows, but no schedule location.
TEST_F(CQuorlinDlgTest, AddRemoveUpAndDownKeepEachRowWithItsDuration)
{
    const auto dialog = Open();
    AddAds(*dialog, {"c.ts", "a.ts", "b.ts"});
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_TRUE(prompts.openRequests[0].multiple);
    EXPECT_EQ(prompts.openRequests[0].filters, (QStringList{"TS-files (*.ts)", "All files (*.*)"}));
    EXPECT_EQ(prompts.openRequests[0].initialPath, "");  // first use
    EXPECT_EQ(Rows(*dialog), (QStringList{"c.ts=45", "a.ts=30", "b.ts=20"}));
    // What is remembered is the folder with the pattern *.ts, not the files chosen. The next Add
    // passes exactly this string as its starting point.
    EXPECT_EQ(dialog->Settings().MediaPath, m_dir / "media/*.ts");
    EXPECT_TRUE(test::Exists(m_dir / "media/c.md5"));
    // Nothing selected; no schedule location yet.
    EXPECT_EQ(States(*dialog), (std::vector<bool>{false, false, false, false}));

    auto* list = Control<QListWidget>(*dialog, kAdList);
    // Making a row current also selects it, which is what turns on the row buttons.
    list->setCurrentRow(0);
    Click(*dialog, kDownButton);
    EXPECT_EQ(Rows(*dialog), (QStringList{"a.ts=30", "c.ts=45", "b.ts=20"}));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(States(*dialog), (std::vector<bool>{true, true, true, false}));
    Click(*dialog, kDownButton);
    // The ad has gone from row 0 to 1 to 2. On the last row Down has nowhere to go and is turned
    // off; after two clicks on Up it is back at row 0, and Up is off instead.
    EXPECT_EQ(States(*dialog), (std::vector<bool>{true, true, false, false}));
    Click(*dialog, kUpButton);
    Click(*dialog, kUpButton);
    EXPECT_EQ(Rows(*dialog), (QStringList{"c.ts=45", "a.ts=30", "b.ts=20"}));
    EXPECT_EQ(States(*dialog), (std::vector<bool>{true, false, true, false}));

    list->setCurrentRow(2);
    Click(*dialog, kRemoveButton);  // the last: nothing is selected after it
    EXPECT_EQ(Rows(*dialog), (QStringList{"c.ts=45", "a.ts=30"}));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(States(*dialog), (std::vector<bool>{false, false, false, false}));

    // The next Add starts in the folder last used; a cancelled one changes nothing.
    Click(*dialog, kAddButton);
    // No answer was queued for this click, so the scripted dialog behaves as cancelled. The
    // request is recorded even so, and its starting folder can be checked.
    EXPECT_EQ(prompts.openRequests.back().initialPath, QString::fromStdString(m_dir / "media/*.ts"));
    EXPECT_EQ(Rows(*dialog), (QStringList{"c.ts=45", "a.ts=30"}));
}

// Covers the other half of the rule for Generate: here the location exists first and the ads are
// missing, so the button stays off until a row is added.
TEST_F(CQuorlinDlgTest, GenerateNeedsRowsAndAScheduleLocation)
{
    const auto dialog = Open();
    // The folder "nowhere" is not created beforehand. The refused choice leaves both the field and
    // the settings empty, so Generate cannot later be aimed at it.
    prompts.saveAnswers.push_back(QString::fromStdString(m_dir / "nowhere/any.sch"));
    Click(*dialog, kScheduleBrowse);  // a folder that does not exist is not taken
    EXPECT_EQ(ScheduleField(*dialog), "");
    EXPECT_EQ(dialog->Settings().SchedulePath, "");
    ChooseScheduleLocation(*dialog);
    EXPECT_EQ(ScheduleField(*dialog), QString::fromStdString(m_dir / "schedule/20171205-0295-VORN-1.sch"));
    EXPECT_EQ(prompts.saveRequests.back().defaultSuffix, "sch");
    EXPECT_FALSE(Control(*dialog, kGenerateButton)->isEnabled());
    AddAds(*dialog, {"a.ts"});
    EXPECT_TRUE(Control(*dialog, kGenerateButton)->isEnabled());
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());  // choosing wrote nothing
}

// Runs the whole path from choosing files to the finished folder, and compares the first day with
// the golden schedule. That file fits just these inputs, so changing PrepareTwoDays or the
// fixture's clock or zone means a different expected file.
TEST_F(CQuorlinDlgTest, GenerateWritesTheScheduleAndEndsOnTheFirstDay)
{
    const auto dialog = Open();
    PrepareTwoDays(*dialog);
    Click(*dialog, kGenerateButton);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "All done !!!");
    EXPECT_EQ(prompts.messages[0].caption, "Quorlin");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(prompts.messages[0].owner, dialog.get());
    // The full contents are compared, so a change in spacing or attribute order fails here as well
    // as a change in the plan.
    EXPECT_EQ(ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch"), ReadFile(test::kGoldenSchedulePath));
    EXPECT_EQ(test::ListNames(m_dir.Path() / "schedule"),
              (std::vector<std::string>{"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch",
                                        "20171206-0295-VORN-1.md5", "20171206-0295-VORN-1.sch"}));
    // While generating, the first date moves through the days being written. After a successful
    // run it is set back to the day the run began with; after a failure it stays on the day that
    // failed.
    EXPECT_EQ(Control<DatePicker>(*dialog, kFirstDate)->date(), QDate(2017, 12, 5));
    EXPECT_EQ(ScheduleField(*dialog), QString::fromStdString(m_dir / "schedule/20171205-0295-VORN-1.sch"));
    // Generate has now accepted what was typed, so Settings() reports 3600 and 60 instead of the
    // 10 and 10 shown at the start.
    EXPECT_EQ(dialog->Settings().Period, 3600);
    EXPECT_EQ(dialog->Settings().SpotDuration, 60);
    EXPECT_EQ(dialog->Settings().TimeOffsetIndex, 17);
}

// Each day's file is named by the Zone ID and the revision shown when Generate was pressed, and the
// Schedule field shows that name while the day is written.
TEST_F(CQuorlinDlgTest, GenerateNamesEachDayByTheZoneIdAndRevisionShown)
{
    // Departs from the usual inputs in two places, Zone ID ab1F and revision 3, so a name built
    // from stored or default values would not match.
    const auto dialog = Open();
    PrepareTwoDays(*dialog);
    Control<QLineEdit>(*dialog, kZoneIdEdit)->setText("ab1F");
    auto* revision = Control<QComboBox>(*dialog, kRevisionList);
    QTest::keyClick(revision, Qt::Key_Down);
    QTest::keyClick(revision, Qt::Key_Down);
    std::vector<QString> shown;  // the field as each schedule is created
    // The hook runs just before a file is created, while Generate is still working, which is the
    // one moment when the second day's name can be seen in the field. The suffix test also keeps
    // the widget and the vector from being touched on the thread that creates companions.
    disk.beforeCreate = [&](const std::string& target) {
        if (target.ends_with(".sch"))  // schedules are created on this thread, companions elsewhere
            shown.push_back(ScheduleField(*dialog));
    };
    Click(*dialog, kGenerateButton);

    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"All done !!!"});
    EXPECT_EQ(shown,
              (std::vector<QString>{QString::fromStdString(m_dir / "schedule/20171205-ab1F-VORN-3.sch"),
                                    QString::fromStdString(m_dir / "schedule/20171206-ab1F-VORN-3.sch")}));
    EXPECT_EQ(test::ListNames(m_dir.Path() / "schedule"),
              (std::vector<std::string>{"20171205-ab1F-VORN-3.md5", "20171205-ab1F-VORN-3.sch",
                                        "20171206-ab1F-VORN-3.md5", "20171206-ab1F-VORN-3.sch"}));
    EXPECT_EQ(ScheduleField(*dialog), QString::fromStdString(m_dir / "schedule/20171205-ab1F-VORN-3.sch"));
    EXPECT_EQ(dialog->Settings().SchedulePath, m_dir / "schedule/20171205-ab1F-VORN-3.sch");
}

// Each ad plays by the media.rules beside its own file, whichever folder the last "Add..." came
// from: a list built from two folders keeps each folder's rules.
TEST_F(CQuorlinDlgTest, GenerateAppliesTheRulesBesideEachAdsOwnFile)
{
    // max=0 keeps b.ts out of the schedule altogether, and max=1 allows x.ts one play. If the
    // window read just the folder of the last Add, the rule for b.ts would be lost and b.ts would
    // appear.
    m_dir.Write("media/media.rules", "b.ts\tmax=0\n");
    m_dir.Write("other/media.duration", "x.ts\t30\n");
    m_dir.Write("other/media.rules", "x.ts\tmax=1\n");
    m_dir.Write("other/x.ts", "x");
    const auto dialog = Open();
    PrepareTwoDays(*dialog);
    prompts.openAnswers.push_back({QString::fromStdString(m_dir / "other/x.ts")});
    Click(*dialog, kAddButton);  // the media folder is now other/
    Click(*dialog, kGenerateButton);
    ASSERT_EQ(prompts.Texts(), std::vector<std::string>{"All done !!!"});
    const std::string day = ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch");
    EXPECT_EQ(day.find("spotId=\"b.ts\""), std::string::npos);
    // The first search proves that x.ts plays at all; searching again from one character further
    // on proves that it does not play twice.
    const auto first = day.find("spotId=\"x.ts\"");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(day.find("spotId=\"x.ts\"", first + 1), std::string::npos);  // max=1
}

// A media folder that has gone since its files were added takes their rules with it: Generate and
// Preview refuse, naming the folder, and nothing is written, rather than play the ads as if they
// had no rules.
TEST_F(CQuorlinDlgTest, GenerateAndPreviewRefuseWhenAnAdsFolderHasGone)
{
    m_dir.Write("media/media.rules", "b.ts\tmax=0\n");
    const auto dialog = Open();
    dialog->show();
    // Focus is checked below, and QApplication::focusWidget() gives a widget only when the
    // application has an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    PrepareTwoDays(*dialog);
    // Renaming the folder makes the stored paths of the ads invalid after they were accepted, so
    // it has to follow PrepareTwoDays, which still needs the files.
    std::filesystem::rename(m_dir.Path() / "media", m_dir.Path() / "moved");
    for (const int button : {kGenerateButton, kPreviewButton}) {
        // Cleared in each round, so that the comparison sees the message of this button alone.
        prompts.messages.clear();
        Click(*dialog, button);
        // Asserted, so that a preview that went through fails here rather than wait for its window.
        ASSERT_EQ(prompts.Texts(),
                  std::vector<std::string>{"Media folder '" + (m_dir / "media/") + "' does not exist!!!"});
        EXPECT_EQ(QApplication::focusWidget(), Control(*dialog, kAdList));
    }
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

// An order short of its plays: every day is written, and one message before "All done !!!" names
// the shortfalls, the whole list behind its details; "All done !!!" has the run's receipt behind
// its own.
TEST_F(CQuorlinDlgTest, GenerateNamesEachShortfallBeforeAllDone)
{
    // A period of 3600 seconds gives one avail an hour, 24 in a day. An order of 30 plays a day
    // therefore falls 6 short on both days, which yields two shortfall lines for a single ad.
    const std::string rules = m_dir.Write("media/media.rules", "a.ts\tdaily=30\n");
    const auto dialog = Open();
    PrepareTwoDays(*dialog);
    Click(*dialog, kGenerateButton);
    ASSERT_EQ(prompts.messages.size(), 2u);
    const std::string first =
        "'a.ts' on 2017-12-05: 24 of the 30 plays ordered were placed; its flight, weekdays and "
        "hours allow only 24 avails that day.";
    const std::string second =
        "'a.ts' on 2017-12-06: 24 of the 30 plays ordered were placed; its flight, weekdays "
        "and hours allow only 24 avails that day.";
    // The count in the heading is of ad and day pairs, not of ads: one ad over two days counts as
    // two orders.
    const std::string list = "2 orders did not get all their plays:\n" + first + "\n" + second;
    EXPECT_EQ(prompts.messages[0].text.toStdString(), list);
    EXPECT_EQ(prompts.messages[0].details.toStdString(), "");  // the box holds the whole list
    EXPECT_EQ(prompts.messages[1].text, "All done !!!");
    const std::string receipt = prompts.messages[1].details.toStdString();
    // The lines are searched for one at a time, so the receipt may hold more text between them.
    // The literals are wrapped in std::string because a braced list in a range-based for needs
    // elements of one type.
    for (const std::string& line :
         {"Written into: " + (m_dir / "schedule/"), std::string("Days: 2017-12-05 to 2017-12-06 (2 days)"),
          std::string("Schedules replaced: 0"), std::string("Zone ID: 0295, period 3600 s, spot budget 60 s"),
          "Campaign rules read:\n  " + rules, first})
        EXPECT_NE(receipt.find(line), std::string::npos) << line << "\nin\n" << receipt;
    // Two schedules and two companions: a shortfall is reported but does not hold back a file.
    EXPECT_EQ(test::ListNames(m_dir.Path() / "schedule").size(), 4u);
}

// More shortfalls than a box can show in a screen's height: the first five and how many more, the
// whole list behind the details.
TEST_F(CQuorlinDlgTest, GenerateShowsTheFirstFiveShortfallsAndTheWholeListBehindTheDetails)
{
    // Three ads over two days give six shortfalls, one more than the box shows.
    m_dir.Write("media/media.rules", "a.ts\tdaily=30\nb.ts\tdaily=30\nc.ts\tdaily=30\n");
    const auto dialog = Open();
    PrepareTwoDays(*dialog);
    Click(*dialog, kGenerateButton);
    ASSERT_EQ(prompts.messages.size(), 2u);
    const std::string text = prompts.messages[0].text.toStdString();
    const std::string details = prompts.messages[0].details.toStdString();
    EXPECT_EQ(text.rfind("6 orders did not get all their plays:\n'a.ts' on 2017-12-05: ", 0), 0u) << text;
    // Six line breaks mean seven lines: the heading, five shortfalls and the closing "and 1 more".
    // The details also have six, but there they are the heading and six shortfalls, so the two
    // counts agree by different routes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
    EXPECT_TRUE(text.ends_with("\nand 1 more (see the details).")) << text;
    EXPECT_EQ(details.rfind("6 orders did not get all their plays:\n", 0), 0u) << details;
    EXPECT_EQ(std::count(details.begin(), details.end(), '\n'), 6) << details;
    EXPECT_NE(details.find("'c.ts' on 2017-12-06: "), std::string::npos) << details;
    EXPECT_EQ(prompts.messages[1].text, "All done !!!");
}

// The disk fills while the second day is written: the window reports it and never claims success;
// the first day stays whole and the second leaves nothing behind.
TEST_F(CQuorlinDlgTest, GenerateReportsAScheduleTheDiskCannotTake)
{
    const auto dialog = Open();
    PrepareTwoDays(*dialog);
    // The fault is tied to the second day's file name, so the first day is written normally and
    // the run breaks off halfway.
    disk.writeFault = test::FaultyFileSystem::Fault{"20171206-0295-VORN-1.sch", 100};
    Click(*dialog, kGenerateButton);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Can't write schedule file!");
    EXPECT_EQ(prompts.messages[0].owner, dialog.get());
    // The box's details name the file (the fault injected here gives no system reason).
    EXPECT_EQ(prompts.messages[0].details,
              QString::fromStdString(m_dir / "schedule/20171206-0295-VORN-1.sch"));
    // Neither a partial schedule nor a companion remains for 6 December, while both files of the
    // 5th are kept.
    EXPECT_EQ(test::ListNames(m_dir.Path() / "schedule"),
              (std::vector<std::string>{"20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch"}));
    EXPECT_EQ(Control<DatePicker>(*dialog, kFirstDate)->date(), QDate(2017, 12, 6));  // the day that failed
}

// A stored folder that has gone since the last run is shown as such at the start, and the mark goes
// once the folder is there again.
TEST_F(CQuorlinDlgTest, StoredFoldersThatNoLongerExistAreMarked)
{
    ScheduleSettings settings = FirstRunSettings();
    // Both folders lie inside the temporary directory but are not created, so they are certain to
    // be missing.
    settings.SchedulePath = m_dir / "gone/20171205-0295-VORN-1.sch";
    settings.MediaPath = m_dir / "lost/*.ts";
    const auto dialog = Open(settings);
    auto* schedule = Control<QLineEdit>(*dialog, kScheduleEdit);
    // The mark in the Schedule field is an action added to the line edit. The media folder has no
    // field of its own, so its warning goes into the tool tip of the Add button.
    EXPECT_EQ(schedule->actions().size(), 1);
    // A tool tip too wide for the screen is broken over lines (the offscreen screen under Wine).
    EXPECT_EQ(schedule->toolTip().remove(QLatin1Char('\n')),
              QStringLiteral("The folder '%1' does not exist.").arg(QString::fromStdString(m_dir / "gone/")));
    EXPECT_TRUE(Control(*dialog, kAddButton)
                    ->toolTip()
                    .remove(QLatin1Char('\n'))
                    .contains(QString::fromStdString(m_dir / "lost/")));

    // Creating the folder is followed by a date change because rebuilding the name makes the
    // window look at the folder again.
    m_dir.MakeFolder("gone");
    Control<DatePicker>(*dialog, kFirstDate)->setDate(QDate(2017, 12, 6));  // rebuilds the name
    EXPECT_TRUE(schedule->actions().isEmpty());
    EXPECT_TRUE(schedule->toolTip().isEmpty());
    // The folder "lost" is still missing. The warning goes because adding a file from media/
    // replaces the remembered media folder with one that exists.
    AddAds(*dialog, {"a.ts"});
    EXPECT_TRUE(Control(*dialog, kAddButton)->toolTip().isEmpty());
}

// One invalid entry with the message it must produce. The last member is the id of the control
// that must have the focus afterwards, so the operator can correct the value at once.
struct RefusalCase {
    const char* zoneId;
    const char* period;
    const char* message;
    int focus;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.message;
}

class CQuorlinDlgRefusalTest : public CQuorlinDlgTest, public testing::WithParamInterface<RefusalCase> {};

// Location and ad list are valid in both cases, so Generate can be clicked and the refusal comes
// from the typed value alone. "02g5" fails because g is not a hex digit, and 9 because it is below
// the smallest period.
TEST_P(CQuorlinDlgRefusalTest, ShowsTheMessageAndMovesTheFocus)
{
    const auto dialog = Open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ChooseScheduleLocation(*dialog);
    AddAds(*dialog, {"a.ts"});
    Control<QLineEdit>(*dialog, kZoneIdEdit)->setText(GetParam().zoneId);
    Control<QLineEdit>(*dialog, kPeriodEdit)->setText(GetParam().period);
    Click(*dialog, kGenerateButton);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(QApplication::focusWidget(), Control(*dialog, GetParam().focus));
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CQuorlinDlgRefusalTest,
    testing::Values(RefusalCase{"02g5", "3600", "Zone ID must be a 4 HEX digits !!!", kZoneIdEdit},
                    RefusalCase{"0295", "9", "Period must be > 10 seconds !!!", kPeriodEdit}));

TEST_F(CQuorlinDlgTest, MakeMd5WritesACompanionForEachChosenFile)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.MediaPath = m_dir / "media/*.ts";
    const auto dialog = Open(settings);
    prompts.openAnswers.push_back({QString::fromStdString(m_dir / "media/missing.ts"),
                                   QString::fromStdString(m_dir / "media/a.ts"),
                                   QString::fromStdString(m_dir / "media/media.duration")});
    Click(*dialog, kMakeMd5Button);
    // The remembered folder is reused, but its pattern *.ts is widened to *.*, matching the
    // filter, since companions can be made for other files too.
    EXPECT_EQ(prompts.openRequests.back().initialPath, QString::fromStdString(m_dir / "media/*.*"));
    EXPECT_EQ(prompts.openRequests.back().filters, QStringList{"All files (*.*)"});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Fill MD5");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(test::Exists(m_dir / "media/a.md5"));
    EXPECT_TRUE(test::Exists(m_dir / "media/media.md5"));
    EXPECT_TRUE(Rows(*dialog).isEmpty());  // the ad list is not touched
}

// The two keys close the window with different results: Enter with Accepted, Escape with Rejected.
// A closed window cannot serve for the second key, so a new one is opened.
TEST_F(CQuorlinDlgTest, EnterOutsideAPushButtonAndEscapeEndTheWindow)
{
    auto dialog = Open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(Control(*dialog, kZoneIdEdit), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    dialog = Open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(Control(*dialog, kAdList), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// Each date picker is one Tab stop, as the control it stands for; the separator moves within it.
TEST_F(CQuorlinDlgTest, EachDatePickerIsOneTabStop)
{
    const auto dialog = Open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Sends the key to whichever widget has the focus now and returns the one that has it
    // afterwards. A picker made of several tab stops would keep the focus inside itself and fail
    // the comparisons below.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QApplication::focusWidget();
    };
    Control(*dialog, kFirstDate)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), Control(*dialog, kLastDate));
    // Qt reports Shift+Tab as the separate key Backtab with the Shift modifier.
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), Control(*dialog, kFirstDate));
    Control(*dialog, kLastDate)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), Control(*dialog, kScheduleEdit));  // the next line's first control

    // The separator is text like any other: it stays in the field with what was typed before it.
    auto* last = Control<DatePicker>(*dialog, kLastDate);
    last->setFocus(Qt::TabFocusReason);
    last->lineEdit()->selectAll();
    const QString format = last->DisplayFormat();
    qsizetype end = 0;
    // Finds the end of the first date part by skipping the repeats of its first letter, so the
    // test does not depend on the local date format. For dd.MM.yyyy, end becomes 2 and the
    // character there is the dot; the field should then read "1.".
    while (end < format.size() && format[end] == format[0])
        ++end;
    QTest::keyClick(last, Qt::Key_1);
    QTest::keyClicks(last, format.mid(end, 1));  // the separator after the first part
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(last->currentText(), QStringLiteral("1") + format.mid(end, 1)) << format.toStdString();
}

// The counterpart to Enter in a field: on a button the key must open the dialog and leave the
// window up. No answer is queued, and the recorded request is enough to show that the button was
// pressed.
TEST_F(CQuorlinDlgTest, EnterOnAPushButtonPressesIt)
{
    const auto dialog = Open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Control(*dialog, kAddButton)->setFocus();
    QTest::keyClick(Control(*dialog, kAddButton), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompts.openRequests.size(), 1u);
}

TEST_F(CQuorlinDlgTest, TheAboutBoxOpensFromTheContextMenuAndChangesNothing)
{
    ScheduleSettings settings = FirstRunSettings();
    settings.SchedulePath = "/srv/ais/x.sch";
    const auto dialog = Open(settings);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    const ScheduleSettings before = dialog->Settings();
    QString aboutTitle;
    QStringList aboutTexts;
    // The context menu runs its own event loop, so sendEvent() below does not return until the
    // menu closes. This timer has to be started beforehand; it fires inside that loop, and the
    // locals it captures by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> items = menu->actions();
        if (items.size() != 2 || items.back()->text() != "&About Quorlin...") {
            ADD_FAILURE() << "the menu holds " << items.size() << " items";
            // Without closing the menu on this early return, sendEvent() would go on waiting and
            // the test would hang instead of failing.
            menu->close();
            return;
        }
        EXPECT_EQ(items.front()->text(), "&Help\tF1");  // beside About
        // Registered before the item is triggered, because the modal box blocks inside trigger().
        // The handler reads the texts while the box is open and then closes it with Return.
        test::WhenModalOpens([&](QWidget* about) {
            aboutTitle = about->windowTitle();
            for (auto* label : about->findChildren<QLabel*>())
                aboutTexts << label->text();
            QTest::keyClick(about, Qt::Key_Return);
        });
        items.back()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 210), dialog->mapToGlobal(QPoint(5, 210)));
    QApplication::sendEvent(dialog.get(), &event);
    EXPECT_EQ(aboutTitle, "About Quorlin");
    EXPECT_TRUE(aboutTexts.contains(QStringLiteral("Quorlin, Version ") + kProgramVersion));
    EXPECT_TRUE(aboutTexts.contains("Copyright (C) 2017"));
    EXPECT_EQ(dialog->Settings(), before);
    EXPECT_TRUE(dialog->isVisible());
}

// F1 and the Help item open the guide installed beside the program; where there is none (as beside
// the tests) the window says so rather than doing nothing.
TEST_F(CQuorlinDlgTest, F1AndTheHelpItemOpenTheUserGuideOrSaySo)
{
    ScheduleSettings settings = FirstRunSettings();
    const auto dialog = Open(settings);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // First way in: the key is sent to an edit field, which shows that F1 works from within a
    // control and not just from the window itself.
    QTest::keyClick(Control<QLineEdit>(*dialog, kZoneIdEdit), Qt::Key_F1);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"The user guide could not be opened."});

    // Second way in: the menu item, operated from a timer because the open menu blocks
    // sendEvent().
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions()) {
            if (item->text() == "&Help\tF1")
                item->trigger();
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 210), dialog->mapToGlobal(QPoint(5, 210)));
    QApplication::sendEvent(dialog.get(), &event);
    // One message came from F1 and one from the menu item. The list is not cleared in between, so
    // a count of 2 means that both ways answered once.
    EXPECT_EQ(prompts.Texts().size(), 2u);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace quorlin
