/*
 * Tests the window that checks an FTP folder structure, first opened directly and then through the
 * main window's Init button. A local folder tree plays the FTP root, and scripted prompts record
 * messages and answer file requests, so a click on Check can be judged as soon as it returns.
 * Programs have to be added to the tree before the check that is to list them. Much here turns on
 * the difference between the program shown in the combo box and the one handed back: they may
 * differ until the user picks from the list.
 */
#include "ui/CCheckDlg.h"

#include "common/ControlId.h"
#include "ftpcheck/FtpFixture.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/GuiTestSupport.h"
#include "ui/Ipv4AddressEdit.h"
#include "ui/ScriptedPrompts.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quorlin {
namespace {

using test::FtpRoot;
using test::ScriptedPrompts;

// Holds the folder tree and the prompts. The dialogs are created in the test bodies, so they are
// gone before the members they work with.
class CCheckDlgTest : public testing::Test {
protected:
    // Creates the window without showing it; tests that depend on focus or on the window closing
    // show it themselves. The root ends in a separator, so "*.xml" can be joined on directly, and
    // the path names a folder plus a pattern.
    std::unique_ptr<CCheckDlg> Open(const QString& ip, const QString& program)
    {
        return std::make_unique<CCheckDlg>(ip, QString::fromStdString(ftp.Root()) + "*.xml", program,
                                           test::kAccount, prompts, FileSystem::Local());
    }
    static Ipv4AddressEdit* Address(const CCheckDlg& dialog)
    {
        return FindControlAs<Ipv4AddressEdit>(&dialog, kAddressControl);
    }
    static QComboBox* Programs(const CCheckDlg& dialog)
    {
        return FindControlAs<QComboBox>(&dialog, kProgramList);
    }
    // The message is recorded and not displayed, so the click does not block and its outcome can
    // be read straight after this call.
    static void Check(const CCheckDlg& dialog)
    {
        QTest::mouseClick(FindControlAs<QPushButton>(&dialog, kCheckButton), Qt::LeftButton);
    }
    static QStringList Items(const QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    FtpRoot ftp;
    ScriptedPrompts prompts;
};

TEST_F(CCheckDlgTest, ReadsTheAddressAsFourNumbersKeepingTheirLowBits)
{
    // Each number keeps its low eight bits: 300 - 256 = 44. The two numbers left out are read as
    // 0.
    const auto dialog = Open("300.1", "0295");
    EXPECT_EQ(Address(*dialog)->Address(), (Ipv4Address{{44, 1, 0, 0}}));
    EXPECT_EQ(FindControlAs<QLineEdit>(dialog.get(), kFtpRootEdit)->text(),
              QString::fromStdString(ftp.Root()) + "*.xml");
    // The combo box is editable, so it can show the current program while its list is still empty.
    EXPECT_EQ(Programs(*dialog)->currentText(), "0295");
    EXPECT_EQ(Programs(*dialog)->count(), 0);
    EXPECT_EQ(dialog->windowTitle(), "Dialog");
}

TEST_F(CCheckDlgTest, AChangedFieldHandsTheAddressBackWithoutACheck)
{
    const auto dialog = Open("10.0.0.7", "0295");
    // Fields count from 0, so this is the last of the four, the one holding 7.
    QLineEdit* last = Address(*dialog)->Field(3);
    last->selectAll();
    QTest::keyClick(last, Qt::Key_Backspace);
    EXPECT_EQ(dialog->IP(), "10.0.0.0");  // a blank field reads as 0
    QTest::keyClicks(last, "99");
    EXPECT_EQ(dialog->IP(), "10.0.0.99");
    QTest::keyClicks(last, "9");  // 999 is no octet: the keystroke is refused
    EXPECT_EQ(dialog->IP(), "10.0.0.99");
}

// The address is one Tab stop, entered at its first field, left forwards or backwards from any
// field; the arrow keys and a dot move between its fields.
TEST_F(CCheckDlgTest, TheAddressIsOneTabStop)
{
    const auto dialog = Open("10.0.0.7", "0295");
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Sends the key to whichever widget has the focus and returns the one that has it afterwards.
    // Each expectation below therefore starts where the one before it ended, and their order
    // matters.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QApplication::focusWidget();
    };
    Ipv4AddressEdit* address = Address(*dialog);
    address->Field(0)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), FindControl(dialog.get(), kScheduleBrowse));
    // Coming back in from behind also lands on the first field, not on the last, which would be
    // the nearest.
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), address->Field(0));
    FindControl(dialog.get(), kCheckButton)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), address->Field(0));

    // An arrow key changes fields only at the edge of the text, so the cursor is put at the end
    // first; elsewhere it would move within the number.
    address->Field(0)->end(false);
    EXPECT_EQ(press(Qt::Key_Right), address->Field(1));
    EXPECT_EQ(press(Qt::Key_Period), address->Field(2));
    EXPECT_EQ(press(Qt::Key_Left), address->Field(1));
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), FindControl(dialog.get(), kCheckButton));
    // Focus set as a click would set it, in a field that Tab never enters; Tab must still leave
    // the address as a whole.
    address->Field(2)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), FindControl(dialog.get(), kScheduleBrowse));
}

TEST_F(CCheckDlgTest, ACheckListsTheProgramsSortedAndShowsTheFirst)
{
    // Added in reverse, so the sorted list cannot simply be the order in which they were made.
    ftp.AddProgram("b");
    ftp.AddProgram("A");
    const auto dialog = Open("10.0.0.7", "0295");
    Check(*dialog);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Check FTP folder strusture");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(prompts.messages[0].text,
              "All folders exist.\n\nDetected 2 programs:\n   Program #1 = 'A'\n   Program #2 = 'b'\n");
    EXPECT_EQ(prompts.messages[0].owner, dialog.get());
    EXPECT_EQ(Items(Programs(*dialog)), (QStringList{"A", "b"}));
    EXPECT_EQ(Programs(*dialog)->currentText(), "A");
    EXPECT_EQ(dialog->CurrentProgram(), "0295");  // shown, not chosen

    // Unlike the list being filled, this key is a choice made by the user: it moves from A to b,
    // and b becomes the current program.
    QTest::keyClick(Programs(*dialog), Qt::Key_Down);  // the user picks b
    EXPECT_EQ(dialog->CurrentProgram(), "b");
    Check(*dialog);  // a further check shows the first again but keeps the choice
    EXPECT_EQ(Programs(*dialog)->currentText(), "A");
    EXPECT_EQ(dialog->CurrentProgram(), "b");
}

TEST_F(CCheckDlgTest, ACheckWithoutProgramsShowsTheCurrentProgramAndTheErrorIcon)
{
    // No program has been added to the tree, so the check has nothing to list and the combo box
    // keeps the program it was opened with.
    const auto dialog = Open("10.0.0.9", "0295");
    Check(*dialog);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(Programs(*dialog)->count(), 0);
    EXPECT_EQ(Programs(*dialog)->currentText(), "0295");
    EXPECT_EQ(dialog->IP(), "10.0.0.9");
}

TEST_F(CCheckDlgTest, TypedProgramTextIsNotHandedBack)
{
    const auto dialog = Open("10.0.0.7", "0295");
    Programs(*dialog)->lineEdit()->selectAll();
    QTest::keyClicks(Programs(*dialog)->lineEdit(), "ZZZZ");
    EXPECT_EQ(dialog->CurrentProgram(), "0295");
}

// Only a program picked from the list is handed back: Enter on typed text that matches one (in
// another case, or completed from its start) closes the window and keeps the program it had.
TEST_F(CCheckDlgTest, EnterOnTypedTextMatchingAListedProgramDoesNotChooseIt)
{
    ftp.AddProgram("A");
    ftp.AddProgram("bbc");
    // "BBC" equals the entry except for case, and "bb" is a start that completion could extend to
    // "bbc". Each gets a new window, since Enter closes it.
    for (const char* typed : {"BBC", "bb"}) {
        const auto dialog = Open("10.0.0.7", "0295");
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        Check(*dialog);
        Programs(*dialog)->setFocus();
        Programs(*dialog)->lineEdit()->selectAll();
        QTest::keyClicks(Programs(*dialog), typed);
        // Enter is the risky key: an editable combo box may look up its text in the list at this
        // point and report the match as a choice.
        QTest::keyClick(Programs(*dialog), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << typed;
        EXPECT_EQ(dialog->CurrentProgram(), "0295") << typed;
    }
}

TEST_F(CCheckDlgTest, BrowsePicksTheFileWhoseFolderIsChecked)
{
    const auto dialog = Open("10.0.0.7", "0295");
    // An empty list of files is how the scripted prompt reports a cancelled request.
    prompts.openAnswers.push_back({});  // cancelled: nothing changes
    QTest::mouseClick(FindControlAs<QPushButton>(dialog.get(), kScheduleBrowse), Qt::LeftButton);
    EXPECT_EQ(dialog->FtpRootPath(), QString::fromStdString(ftp.Root()) + "*.xml");

    // The folder of the picked file has to exist; otherwise the old path stays.
    prompts.openAnswers.push_back({QString::fromStdString(ftp.Root()) + "missing/spl_0001_conf.xml"});
    QTest::mouseClick(FindControlAs<QPushButton>(dialog.get(), kScheduleBrowse), Qt::LeftButton);
    EXPECT_EQ(dialog->FtpRootPath(), QString::fromStdString(ftp.Root()) + "*.xml");  // no such folder

    const QString picked = QString::fromStdString(ftp.Root()) + "spl_0001_conf.xml";
    prompts.openAnswers.push_back({picked});
    QTest::mouseClick(FindControlAs<QPushButton>(dialog.get(), kScheduleBrowse), Qt::LeftButton);
    // The request accepts a name that is not on disk, because only the folder of the picked file
    // counts.
    EXPECT_FALSE(prompts.openRequests.back().mustExist);
    EXPECT_EQ(prompts.openRequests.back().filters, (QStringList{"XML files (*.xml)", "All files (*.*)"}));
    EXPECT_EQ(dialog->FtpRootPath(), picked);
    EXPECT_EQ(FindControlAs<QLineEdit>(dialog.get(), kFtpRootEdit)->text(), picked);
    ftp.AddProgram("A");
    // The path now ends in a file name and no longer in a pattern, yet the check still looks in
    // its folder and finds the program there.
    Check(*dialog);
    EXPECT_FALSE(prompts.messages.back().icon == MessageIcon::Error)
        << prompts.messages.back().text.toStdString();
}

TEST_F(CCheckDlgTest, EnterInTheProgramFieldClosesTheWindow)
{
    const auto dialog = Open("10.0.0.7", "0295");
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Programs(*dialog)->setFocus();
    QTest::keyClick(Programs(*dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    // Enter could also have pressed a button of the dialog; the lack of any message shows that it
    // closed the window without running a check.
    EXPECT_TRUE(prompts.messages.empty());  // Check was not pressed
}

// The Init command of the main window, around the check window.
class CCheckDlgInitCommandTest : public CCheckDlgTest {
protected:
    // Set before the test body creates the main window, so the fixed local time below and the date
    // in the schedule name do not depend on the machine's own zone.
    test::TimeZoneScope m_zone{"Europe/Moscow"};
};

TEST_F(CCheckDlgInitCommandTest, HandsBackTheAddressAndTheChosenProgram)
{
    ftp.AddProgram("0297");
    ftp.AddProgram("0296");
    ScheduleSettings settings;
    settings.ZoneID = "0295";
    settings.IP = "10.0.0.1";
    // As the file dialog gives it: in the platform's own separators.
    settings.MediaPath =
        QDir::toNativeSeparators(QString::fromStdString(ftp.Root() + "files/*.ts")).toStdString();
    settings.SchedulePath = "/srv/ais/schedule/x.sch";
    CQuorlinDlg main(settings, test::kAccount, prompts, FileSystem::Local(), [] {
        return ToInstant({2017, 12, 5}, {10, 0, 0});
    });

    QString initialRoot;
    // Registered before the click on Init, which returns only once the check window has closed.
    test::WhenModalOpens([&](QWidget* modal) {
        auto* check = qobject_cast<CCheckDlg*>(modal);
        ASSERT_NE(check, nullptr);
        initialRoot = check->FtpRootPath();
        Ipv4AddressEdit* address = Address(*check);
        address->Field(3)->selectAll();
        QTest::keyClicks(address->Field(3), "7");
        Check(*check);
        QTest::keyClick(Programs(*check), Qt::Key_Down);  // 0296, 0297: picks 0297
        // Escape does not discard anything here: the settings checked below hold both the new
        // address and the picked program.
        QTest::keyClick(check, Qt::Key_Escape);
    });
    QTest::mouseClick(FindControlAs<QPushButton>(&main, kInitButton), Qt::LeftButton);

    EXPECT_EQ(initialRoot, QDir::toNativeSeparators(QString::fromStdString(ftp.Root()) + "*.xml"));
    EXPECT_EQ(main.Settings().IP, "10.0.0.7");
    EXPECT_EQ(main.Settings().ZoneID, "0297");
    EXPECT_EQ(FindControlAs<QLineEdit>(&main, kZoneIdEdit)->text(), "0297");
    // The new zone ID also renames the schedule: the folder stays, while x.sch gives way to a name
    // made of the clock's date and 0297.
    EXPECT_EQ(main.Settings().SchedulePath, "/srv/ais/schedule/20171205-0297-VORN-1.sch");
    EXPECT_EQ(prompts.Texts().size(), 1u);
}

TEST_F(CCheckDlgInitCommandTest, ClosingAtOnceKeepsTheAddressAndZoneId)
{
    ScheduleSettings settings;
    settings.ZoneID = "0295";
    settings.IP = "10.0.0.1";
    CQuorlinDlg main(settings, test::kAccount, prompts, FileSystem::Local());
    // Changed before Init is pressed, so the check window must hand back this text and not the
    // 0295 from the settings.
    FindControlAs<QLineEdit>(&main, kZoneIdEdit)->setText("0abc");  // typed, taken as the zone ID
    QString initialRoot;
    test::WhenModalOpens([&](QWidget* modal) {
        initialRoot = qobject_cast<CCheckDlg*>(modal)->FtpRootPath();
        modal->close();
    });
    QTest::mouseClick(FindControlAs<QPushButton>(&main, kInitButton), Qt::LeftButton);
    // With an empty media path there is no folder to derive, which leaves just the pattern.
    EXPECT_EQ(initialRoot, "*.xml");  // no media path yet
    EXPECT_EQ(main.Settings().IP, "10.0.0.1");
    EXPECT_EQ(main.Settings().ZoneID, "0abc");
}

}  // namespace
}  // namespace quorlin
