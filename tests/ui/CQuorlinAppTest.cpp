#include "app/CQuorlinApp.h"
#include "app/SettingsStore.h"
#include "common/FileSystem.h"
#include "common/ControlId.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/ControlLookup.h"
#include "ui/DesktopWindowRunner.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>

namespace quorlin {
namespace {

class CQuorlinAppTest : public testing::Test {
protected:
    CQuorlinAppTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.Path().string()));
    }
    // The path outlives the test: left at the folder, Qt's own settings written by a later test
    // (the file dialog's) would make it again once it is removed.
    ~CQuorlinAppTest() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

#ifdef _WIN32
    // On Windows the settings are the registry key HKCU\Software\Tavicor-ORX\quorlin-test\Quorlin,
    // which no path redirects and which outlives the run: these tests run only in a scratch
    // registry (the Wine prefix of scripts/windows/test.sh), each from an empty key.
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QUORLIN_TEST_SCRATCH_REGISTRY"))
            GTEST_SKIP() << "would write into the user's own registry";
        ClearRegistry();
    }
    void TearDown() override
    {
        ClearRegistry();
    }
    static void ClearRegistry()
    {
        if (qEnvironmentVariableIsSet("QUORLIN_TEST_SCRATCH_REGISTRY"))
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"),
                      QStringLiteral("quorlin-test"))
                .clear();
    }
#endif

    ScheduleSettings RunClosingWith(Qt::Key key, const std::function<void(QWidget*)>& before = {})
    {
        test::ScriptedPrompts prompts;
        return RunClosingWith(key, prompts, before);
    }
    ScheduleSettings RunClosingWith(Qt::Key key, test::ScriptedPrompts& prompts,
                                    const std::function<void(QWidget*)>& before = {})
    {
        SettingsStore store(QStringLiteral("quorlin-test"));
        DesktopWindowRunner runner(store.LoadFtpCredentials(), prompts, FileSystem::Local());
        test::WhenModalOpens([key, before](QWidget* window) {
            if (before)
                before(window);
            QTest::keyClick(FindControl(window, kZoneIdEdit), key);
        });
        EXPECT_EQ(CQuorlinApp().InitInstance(store, runner), 0);
        return SettingsStore(QStringLiteral("quorlin-test")).LoadSettings();
    }

    test::TimeZoneScope m_zone{"Asia/Bangkok"};
    test::TempDir m_dir;
};

TEST_F(CQuorlinAppTest, AFirstRunClosedAtOnceStoresTheStartingValues)
{
    const ScheduleSettings stored = RunClosingWith(Qt::Key_Escape);
    EXPECT_EQ(stored.Period, 10);
    EXPECT_EQ(stored.SpotDuration, 10);
    EXPECT_EQ(stored.TimeOffsetIndex, 26);  // +07:00
    EXPECT_EQ(stored.DayOffset, 6);
    EXPECT_EQ(stored.ZoneID, "0295");
    EXPECT_EQ(stored.MediaPath, "");
    EXPECT_EQ(stored.SchedulePath, "");
}

TEST_F(CQuorlinAppTest, EnterInAFieldEndsTheWindowAndSavesWhatItHolds)
{
    const ScheduleSettings stored = RunClosingWith(Qt::Key_Return, [](QWidget* window) {
        auto* zone = FindControlAs<QLineEdit>(window, kZoneIdEdit);
        zone->selectAll();
        QTest::keyClicks(zone, "0a9f");
    });
    EXPECT_EQ(stored.ZoneID, "0a9f");
}

// The ad list and its selected row are there again at the next start, each file checked as
// "Add..." would check it and none hashed again; a file gone since is said and left out.
TEST_F(CQuorlinAppTest, TheAdListAndItsSelectionComeBackAtTheNextStart)
{
    m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\n");
    m_dir.Write("media/a.ts", "a");
    m_dir.Write("media/b.ts", "b");
    const auto rows = [](QWidget* window) {
        QStringList shown;
        const auto* list = FindControlAs<QListWidget>(window, kAdList);
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text() +
                    (list->item(row)->isSelected() ? QStringLiteral(" *") : QString());
        return shown;
    };

    test::ScriptedPrompts first;
    first.openAnswers.push_back(
        {QString::fromStdString(m_dir / "media/a.ts"), QString::fromStdString(m_dir / "media/b.ts")});
    RunClosingWith(Qt::Key_Escape, first, [](QWidget* window) {
        QTest::mouseClick(FindControlAs<QPushButton>(window, kAddButton), Qt::LeftButton);
        FindControlAs<QListWidget>(window, kAdList)->setCurrentRow(1);
    });
    ASSERT_TRUE(first.messages.empty());

    // The companions written by Add... are taken away: a restore that hashed would write them again.
    std::filesystem::remove(m_dir / "media/a.md5");
    std::filesystem::remove(m_dir / "media/b.md5");
    QStringList restored;
    test::ScriptedPrompts second;
    RunClosingWith(Qt::Key_Escape, second, [&](QWidget* window) {
        // The list is restored once the window is up.
        static_cast<void>(QTest::qWaitFor([&] { return !rows(window).isEmpty(); }, 5000));
        restored = rows(window);
    });
    EXPECT_EQ(restored, (QStringList{"a.ts", "b.ts *"}));
    EXPECT_TRUE(second.messages.empty());
    EXPECT_FALSE(test::Exists(m_dir / "media/a.md5"));
    EXPECT_FALSE(test::Exists(m_dir / "media/b.md5"));

    std::filesystem::remove(m_dir / "media/b.ts");
    test::ScriptedPrompts third;
    RunClosingWith(Qt::Key_Escape, third, [&](QWidget* window) {
        static_cast<void>(QTest::qWaitFor([&] { return !rows(window).isEmpty(); }, 5000));
        restored = rows(window);
    });
    EXPECT_EQ(restored, QStringList{"a.ts"});
    EXPECT_EQ(third.Texts(),
              std::vector<std::string>{"Media file '" + (m_dir / "media/b.ts") + "' does not exist!!!"});
    // Until the operator changes the list, the file refused stays kept: it may be on a share that
    // was offline at the start.
    const StoredAdList kept = SettingsStore(QStringLiteral("quorlin-test")).LoadAdList();
    EXPECT_EQ(kept.paths, (std::vector<std::string>{m_dir / "media/a.ts", m_dir / "media/b.ts"}));
    EXPECT_EQ(kept.selected, 1u);  // b.ts, selected when it was kept
}

}  // namespace
}  // namespace quorlin
