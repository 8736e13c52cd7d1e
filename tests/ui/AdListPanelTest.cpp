// The main window's ad list: what each row shows, the row the rotation starts with, the list's
// keys, the window's tab order and what the list does with a larger window.
#include "ui/AdListPanel.h"

#include "common/ControlId.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/AdListRowDelegate.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace quorlin {
namespace {

using test::ReadFile;
using test::TempDir;
using Row = AdListRowDelegate;

class AdListPanelTest : public testing::Test {
protected:
    AdListPanelTest()
    {
        std::string catalogue;
        for (int i = 0; i < 20; ++i) {
            const std::string name = Name(i);
            catalogue += name + "\t" + std::to_string(10 + i) + "\n";
            m_dir.Write("media/" + name, name);
        }
        m_dir.Write("media/media.duration", catalogue);
        m_dir.MakeFolder("schedule");
        ScheduleSettings settings;
        settings.ZoneID = "0295";
        settings.DayOffset = 6;
        settings.Period = 3600;
        settings.SpotDuration = 60;
        settings.TimeOffsetIndex = 17;  // +03:00
        settings.SchedulePath = m_dir / "schedule/x.sch";
        const Instant now = ToInstant({2017, 12, 5}, {10, 0, 0});
        m_window = std::make_unique<CQuorlinDlg>(settings, FtpCredentials{"morvant", "morvant"}, m_prompts,
                                                 FileSystem::Local(), [now] { return now; });
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    static std::string Name(int i) { return std::string(1, static_cast<char>('a' + i)) + ".ts"; }

    void Add(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << QString::fromStdString(m_dir / ("media/" + Name(i)));
        m_prompts.openAnswers.push_back(paths);
        QTest::mouseClick(FindControlAs<QPushButton>(m_window.get(), kAddButton), Qt::LeftButton);
    }

    QListWidget* List() const { return FindControlAs<QListWidget>(m_window.get(), kAdList); }
    QPoint RowCenter(int row) const { return List()->visualItemRect(List()->item(row)).center(); }

    // Each row as "name" with its selection (*) and its start mark (>).
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < List()->count(); ++row) {
            const QListWidgetItem* item = List()->item(row);
            rows << (item->data(Row::kStartRole).toBool() ? QStringLiteral(">") : QString()) + item->text() +
                    (item->isSelected() ? QStringLiteral("*") : QString());
        }
        return rows;
    }
    QStringList Spoken() const
    {
        QStringList spoken;
        for (int row = 0; row < List()->count(); ++row)
            spoken << List()->item(row)->data(Qt::AccessibleTextRole).toString();
        return spoken;
    }

    // The spotId of the first spot of the first day Generate writes, passing over the ads given.
    std::string FirstSpotWritten(const std::string& passOver = {})
    {
        m_prompts.messages.clear();
        QTest::mouseClick(FindControlAs<QPushButton>(m_window.get(), kGenerateButton), Qt::LeftButton);
        EXPECT_EQ(m_prompts.Texts(), std::vector<std::string>{"All done !!!"});
        const std::string text = ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch");
        for (std::size_t at = text.find("spotId=\""); at != std::string::npos;
             at = text.find("spotId=\"", at)) {
            at += 8;
            std::string spot = text.substr(at, text.find('"', at) - at);
            if (spot != passOver)
                return spot;
        }
        return {};
    }

    test::TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    test::ScriptedPrompts m_prompts;
    std::unique_ptr<CQuorlinDlg> m_window;
};

// What a row shows beside its name comes from the rules beside its own file, read as the hover
// text reads them: an own line, else the * line; a file that cannot be read marks every row of it.
TEST_F(AdListPanelTest, EachRowShowsItsDurationAndWhatItsRulesHold)
{
    const struct {
        const char* rules;  // media.rules; null: none
        QStringList spoken;  // what a screen reader says of the rows a.ts, b.ts, c.ts
    } cases[] = {
        {nullptr, {"a.ts, 10 s, the rotation starts here", "b.ts, 11 s", "c.ts, 12 s"}},
        {"a.ts\thours=06:00-10:00\nc.ts\tdaily=2\n",
         {"a.ts, 10 s, campaign rules, the rotation starts here", "b.ts, 11 s",
          "c.ts, 12 s, campaign rules, an order"}},
        // The * line's rules for the ads without their own; an own line replaces it whole.
        {"*\tdays=Mon-Fri\nb.ts\ttotal=30\tfrom=2017-12-01\tto=2017-12-31\n",
         {"a.ts, 10 s, campaign rules, the rotation starts here", "b.ts, 11 s, campaign rules, an order",
          "c.ts, 12 s, campaign rules"}},
        {"a.ts\tdays=Xyz\n",
         {"a.ts, 10 s, campaign rules that cannot be read, the rotation starts here",
          "b.ts, 11 s, campaign rules that cannot be read",
          "c.ts, 12 s, campaign rules that cannot be read"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(m_dir / "media/media.rules");
        if (c.rules)
            m_dir.Write("media/media.rules", c.rules);
        List()->clear();
        Add(3);
        EXPECT_EQ(Spoken(), c.spoken) << (c.rules ? c.rules : "no rules");
        EXPECT_EQ(Rows(), (QStringList{">a.ts", "b.ts", "c.ts"}));  // the text is the file name alone
    }
    EXPECT_TRUE(m_prompts.messages.empty());  // a bad file is a mark, not a box

    // The file as it stands when the window comes back to the front.
    m_dir.Write("media/media.rules", "b.ts\tdaily=3\n");
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(m_window.get(), &activated);
    EXPECT_EQ(Spoken()[1], "b.ts, 11 s, campaign rules, an order");
    EXPECT_EQ(Spoken()[0], "a.ts, 10 s, the rotation starts here");
}

// The mark is where the planner starts: the first spot Generate writes is the marked row's ad,
// whichever row is selected.
TEST_F(AdListPanelTest, TheMarkedRowLeadsTheFirstAvail)
{
    Add(3);
    EXPECT_EQ(Rows(), (QStringList{">a.ts", "b.ts", "c.ts"}));  // none selected: the first row
    EXPECT_EQ(FirstSpotWritten(), "a.ts");
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(2));
    EXPECT_EQ(Rows(), (QStringList{"a.ts", "b.ts", ">c.ts*"}));
    EXPECT_EQ(FirstSpotWritten(), "c.ts");
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(1));
    EXPECT_EQ(Rows(), (QStringList{"a.ts", ">b.ts*", "c.ts"}));
    EXPECT_EQ(FirstSpotWritten(), "b.ts");
    // The mark follows its row when the row moves.
    QTest::keyClick(List(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Rows(), (QStringList{"a.ts", "c.ts", ">b.ts*"}));
    EXPECT_EQ(FirstSpotWritten(), "b.ts");

    // An ordered ad plays where its order puts it: the rotation passes over its row to the next.
    m_dir.Write("media/media.rules", "b.ts\tdaily=1\n");
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(m_window.get(), &activated);
    EXPECT_EQ(Rows(), (QStringList{">a.ts", "c.ts", "b.ts*"}));
    EXPECT_EQ(FirstSpotWritten("b.ts"), "a.ts");
    List()->setCurrentRow(0);
    EXPECT_EQ(Rows(), (QStringList{">a.ts*", "c.ts", "b.ts"}));
    EXPECT_EQ(FirstSpotWritten("b.ts"), "a.ts");
}

// Opening another row's rules from its context menu, a right-click away, leaves the start where it
// was.
TEST_F(AdListPanelTest, OpeningARowsRulesFromTheContextMenuDoesNotMoveTheStart)
{
    Add(3);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(1));
    ASSERT_EQ(Rows(), (QStringList{"a.ts", ">b.ts*", "c.ts"}));
    // A person's right-click: the press, then the menu it opens.
    QTest::mousePress(List()->viewport(), Qt::RightButton, {}, RowCenter(2));
    QTest::mouseRelease(List()->viewport(), Qt::RightButton, {}, RowCenter(2));
    QString edited;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        test::WhenModalOpens([&](QWidget* modal) {
            edited = modal->findChild<QLabel*>(QStringLiteral("Ad"))->text();
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, RowCenter(2),
                            List()->viewport()->mapToGlobal(RowCenter(2)));
    QApplication::sendEvent(List()->viewport(), &event);
    EXPECT_EQ(edited, "c.ts");
    EXPECT_EQ(Rows(), (QStringList{"a.ts", ">b.ts*", "c.ts"}));
    EXPECT_EQ(FirstSpotWritten(), "b.ts");
}

// Delete, Ctrl+Up and Ctrl+Down in the list do what Remove, Up and Down do, and nothing where
// those would do nothing; the same keys elsewhere are that control's own.
TEST_F(AdListPanelTest, TheListsKeysRemoveAndMoveTheSelectedRow)
{
    Add(3);
    List()->setFocus(Qt::OtherFocusReason);
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(List(), key, modifiers);
        return Rows();
    };
    // No row selected: nothing moves and nothing goes.
    EXPECT_EQ(press(Qt::Key_Delete), (QStringList{">a.ts", "b.ts", "c.ts"}));
    EXPECT_EQ(press(Qt::Key_Down, Qt::ControlModifier), (QStringList{">a.ts", "b.ts", "c.ts"}));
    List()->setCurrentRow(0);
    EXPECT_EQ(press(Qt::Key_Up, Qt::ControlModifier), (QStringList{">a.ts*", "b.ts", "c.ts"}));  // the first
    EXPECT_EQ(press(Qt::Key_Down, Qt::ControlModifier), (QStringList{"b.ts", ">a.ts*", "c.ts"}));
    EXPECT_EQ(press(Qt::Key_Down, Qt::ControlModifier), (QStringList{"b.ts", "c.ts", ">a.ts*"}));
    EXPECT_EQ(press(Qt::Key_Down, Qt::ControlModifier), (QStringList{"b.ts", "c.ts", ">a.ts*"}));  // the last
    EXPECT_EQ(press(Qt::Key_Up, Qt::ControlModifier), (QStringList{"b.ts", ">a.ts*", "c.ts"}));
    // Remove selects the row that moved up into the removed one's place.
    EXPECT_EQ(press(Qt::Key_Delete), (QStringList{"b.ts", ">c.ts*"}));
    EXPECT_EQ(press(Qt::Key_Delete), (QStringList{">b.ts"}));  // the last removed: none selected
    EXPECT_EQ(QApplication::focusWidget(), List());
    // The buttons follow, and the list to keep is the list as it now stands.
    EXPECT_FALSE(FindControl(m_window.get(), kRemoveButton)->isEnabled());
    EXPECT_EQ(m_window->AdListToStore(), (StoredAdList{{m_dir / "media/b.ts"}, std::nullopt}));

    // Delete in the Zone ID field deletes a character, not a row.
    List()->setCurrentRow(0);
    auto* zone = FindControlAs<QLineEdit>(m_window.get(), kZoneIdEdit);
    zone->setFocus(Qt::OtherFocusReason);
    zone->setCursorPosition(0);
    QTest::keyClick(zone, Qt::Key_Delete);
    EXPECT_EQ(zone->text(), "295");
    EXPECT_EQ(Rows(), (QStringList{">b.ts*"}));
}

// Tab goes through the controls in the order they stand: line by line from the top, left to right
// on a line (the disabled From and To fields are passed over). The table is read off the window;
// the geometry check holds it to what the window shows.
TEST_F(AdListPanelTest, TabGoesThroughTheControlsInTheOrderTheyStand)
{
    Add(3);
    const std::vector<int> expected = {
        kZoneIdEdit,    kRevisionList,   kInitButton,     kMakeMd5Button,  // the first line
        kFirstDate,     kLastDate,  // the dates
        kScheduleEdit,  kScheduleBrowse,  // the schedule
        kTimeZoneList,  kPreviewButton,  kGenerateButton,  // From's line
        kDayOffsetList,  // To's line
        kPeriodEdit,    kSpotEdit,  // period and spot
        kAddButton,     kRemoveButton,   kUpButton,       kDownButton,  // the list's buttons
        kAdList,  // and the list
        kZoneIdEdit,  // round again
    };
    List()->setCurrentRow(1);  // every button enabled
    FindControl(m_window.get(), kZoneIdEdit)->setFocus(Qt::TabFocusReason);
    std::vector<int> visited = {kZoneIdEdit};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* focus = QApplication::focusWidget();
        visited.push_back(focus ? focus->property("controlId").toInt() : -1);
    }
    EXPECT_EQ(visited, expected);
    // Each control stands after the one before: to its right, or on a line further down.
    for (std::size_t i = 1; i + 1 < visited.size(); ++i) {
        const QRect before = FindControl(m_window.get(), visited[i - 1])->geometry();
        const QRect next = FindControl(m_window.get(), visited[i])->geometry();
        const bool sameLine =
            std::abs(next.top() - before.top()) < std::min(next.height(), before.height()) / 2;
        EXPECT_TRUE(sameLine ? next.left() > before.left() : next.top() > before.top())
            << visited[i - 1] << " then " << visited[i];
    }
}

// With twenty ads every row shows once the window is made taller, and the list takes all the room
// a larger window gains; the commands keep to the right edge, the window never gets smaller than
// its template.
TEST_F(AdListPanelTest, ALargerWindowGivesTheListTheRoom)
{
    Add(20);
    QListWidget* list = List();
    const QSize template_ = m_window->size();
    EXPECT_EQ(m_window->minimumSize(), template_);
    const QRect listBefore = list->geometry();
    const QRect generateBefore = FindControl(m_window.get(), kGenerateButton)->geometry();
    const QRect zoneBefore = FindControl(m_window.get(), kZoneIdEdit)->geometry();
    const auto lastRowShows = [&] {
        return list->viewport()->rect().contains(list->visualItemRect(list->item(19)));
    };
    EXPECT_FALSE(lastRowShows());  // the template's list holds about ten

    const int rowHeight = list->visualItemRect(list->item(0)).height();
    const int taller = 20 * rowHeight - list->viewport()->height() + 2;
    m_window->resize(template_.width() + 120, template_.height() + taller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->height() == template_.height() + taller; }));
    EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, 120, taller));
    for (int row = 0; row < 20; ++row)
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row)))) << row;
    // A sensible size: on a laptop's 1366 x 768 screen, with room for a title bar.
    EXPECT_LE(m_window->height(), 700);
    EXPECT_EQ(FindControl(m_window.get(), kGenerateButton)->geometry(), generateBefore.translated(120, 0));
    EXPECT_EQ(FindControl(m_window.get(), kZoneIdEdit)->geometry(), zoneBefore);

    m_window->resize(template_ - QSize(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->size() == template_; }));
    EXPECT_EQ(list->geometry(), listBefore);
}

}  // namespace
}  // namespace quorlin
