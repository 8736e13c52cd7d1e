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
#include <QSettings>
#include <QTest>

namespace quorlin {
namespace {

class CQuorlinAppTest : public testing::Test {
protected:
    CQuorlinAppTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.Path().string()));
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
        SettingsStore store(QStringLiteral("quorlin-test"));
        test::ScriptedPrompts prompts;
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

}  // namespace
}  // namespace quorlin
