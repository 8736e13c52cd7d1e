#include "app/SettingsStore.h"

#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace quorlin {
namespace {

using test::TempDir;

#ifndef _WIN32
// Points the per-user store at a temporary folder for the test's life.
class SettingsStoreTest : public testing::Test {
protected:
    SettingsStoreTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.Path().string()));
    }

    // The file that holds the store of this application, as the platform lays it out.
    std::string StoreFile(const std::string& application = "quorlin") const
    {
        return m_dir / ("Tavicor-ORX/" + application + ".conf");
    }
    void WriteStore(const std::string& text, const std::string& application = "quorlin")
    {
        m_dir.Write("Tavicor-ORX/" + application + ".conf", text);
    }

    TempDir m_dir;
};

TEST_F(SettingsStoreTest, MissingValuesGiveTheirDefaults)
{
    const ScheduleSettings settings = SettingsStore(QStringLiteral("quorlin")).LoadSettings();
    EXPECT_EQ(settings.Period, 0);
    EXPECT_EQ(settings.SpotDuration, 0);
    EXPECT_EQ(settings.TimeOffsetIndex, -1);
    EXPECT_EQ(settings.DayOffset, 6);
    EXPECT_EQ(settings.ZoneID, "0295");
    EXPECT_EQ(settings.MediaPath, "");
    EXPECT_EQ(settings.SchedulePath, "");
    EXPECT_EQ(settings.IP, QUORLIN_DEFAULT_IP);
    EXPECT_FALSE(test::Exists(StoreFile()));  // reading creates nothing
}

TEST_F(SettingsStoreTest, SavedValuesComeBackInTheirSectionAndKinds)
{
    const ScheduleSettings saved{
        3600,      60, 17, 0, "0a9F", "/srv/ads, new/*.ts", "/srv/ais/schedule/20171205-0a9F-VORN-1.sch",
        "10.0.0.7"};
    SettingsStore(QStringLiteral("quorlin")).SaveSettings(saved);
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadSettings(), saved);

    const std::string file = test::ReadFile(StoreFile());
    EXPECT_NE(file.find("[Quorlin]"), std::string::npos);
    EXPECT_NE(file.find("Period=3600"), std::string::npos);
    EXPECT_NE(file.find("ZoneID=0a9F"), std::string::npos);
}

TEST_F(SettingsStoreTest, MinusOneRoundTripsAndAnUnsignedWordReadsSigned)
{
    ScheduleSettings saved;
    saved.TimeOffsetIndex = -1;
    SettingsStore(QStringLiteral("quorlin")).SaveSettings(saved);
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadSettings().TimeOffsetIndex, -1);

    WriteStore("[Quorlin]\nTimeOffsetIndex=4294967295\n");
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadSettings().TimeOffsetIndex, -1);
}

TEST_F(SettingsStoreTest, UnreadableValuesGiveTheirDefaultsAndTheOthersStay)
{
    WriteStore(
        "[Quorlin]\nPeriod=abc\nSpotDuration=99999999999\nDayOffset=\nTimeOffsetIndex=22\nZoneID=1234\n");
    const ScheduleSettings settings = SettingsStore(QStringLiteral("quorlin")).LoadSettings();
    EXPECT_EQ(settings.Period, 0);
    EXPECT_EQ(settings.SpotDuration, 0);
    EXPECT_EQ(settings.DayOffset, 6);
    EXPECT_EQ(settings.TimeOffsetIndex, 22);
    EXPECT_EQ(settings.ZoneID, "1234");
}

TEST_F(SettingsStoreTest, OnlyTheApplicationsOwnKeyIsRead)
{
    WriteStore("[Quorlin]\nZoneID=1111\n", "Quorlin-old");
    WriteStore("[Other]\nZoneID=2222\n");
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadSettings().ZoneID, "0295");
    EXPECT_EQ(SettingsStore(QStringLiteral("Quorlin-old")).LoadSettings().ZoneID, "1111");
}

// The organisation-wide file and the machine-wide store are not the program's key: a value there
// neither shows up nor gets copied into the program's own store on saving.
TEST_F(SettingsStoreTest, NeitherTheOrganisationNorTheMachineStoreFeedsValues)
{
    const TempDir machine;
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       QString::fromStdString(machine.Path().string()));
    m_dir.Write("Tavicor-ORX.conf", "[Quorlin]\nZoneID=1111\nPeriod=3600\nFtpPassword=secret\n");
    machine.Write("Tavicor-ORX/quorlin.conf", "[Quorlin]\nIP=10.9.9.9\nSpotDuration=90\n");
    machine.Write("Tavicor-ORX.conf", "[Quorlin]\nDayOffset=2\n");

    SettingsStore store(QStringLiteral("quorlin"));
    EXPECT_EQ(store.LoadSettings(), SettingsStore(QStringLiteral("nothing-stored")).LoadSettings());
    EXPECT_EQ(store.LoadFtpCredentials().UrlPrefix(), "ftp://morvant:morvant@");
    store.SaveSettings(store.LoadSettings());
    const std::string saved = test::ReadFile(StoreFile());
    for (const char* foreign : {"1111", "3600", "10.9.9.9", "90", "DayOffset=2"})
        EXPECT_EQ(saved.find(foreign), std::string::npos) << foreign;
}

TEST_F(SettingsStoreTest, TheFtpAccountIsReadButNeverWritten)
{
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadFtpCredentials().UrlPrefix(),
              "ftp://morvant:morvant@");
    WriteStore("[Quorlin]\nFtpUserName=op\nFtpPassword=s3cret\n");
    SettingsStore store(QStringLiteral("quorlin"));
    EXPECT_EQ(store.LoadFtpCredentials().UrlPrefix(), "ftp://op:s3cret@");
    store.SaveSettings(store.LoadSettings());
    const std::string file = test::ReadFile(StoreFile());
    EXPECT_NE(file.find("FtpPassword=s3cret"), std::string::npos);  // kept as the operator wrote it
    EXPECT_EQ(file.find("morvant"), std::string::npos);  // no default written beside it
}

// QSettings reads its files whole when a store is made, so a FIFO among them would block start-up
// for ever. Such a store reads as missing: every value has its default, and nothing is written.
TEST_F(SettingsStoreTest, AStoreFileThatIsNotARegularFileReadsAsMissing)
{
    m_dir.Write("Tavicor-ORX/quorlin.conf", "[Quorlin]\nPeriod=3600\n");
    const std::string organisationFile = m_dir / "Tavicor-ORX.conf";
    for (const std::string& fifo : {StoreFile(), organisationFile}) {
        std::filesystem::remove(StoreFile());
        if (fifo != StoreFile())
            m_dir.Write("Tavicor-ORX/quorlin.conf", "[Quorlin]\nPeriod=3600\n");
        ASSERT_TRUE(test::MakeFifo(fifo)) << fifo;
        const test::FifoUnblocker unblocker(fifo, "[Quorlin]\nPeriod=77\n");
        SettingsStore store(QStringLiteral("quorlin"));
        EXPECT_EQ(store.LoadSettings().Period, 0) << fifo;
        store.SaveSettings(ScheduleSettings{});
        EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << fifo;
        std::filesystem::remove(fifo);
    }
}

TEST_F(SettingsStoreTest, AStoreFileLinkedToARegularFileIsRead)
{
    const std::string real = m_dir.Write("elsewhere.conf", "[Quorlin]\nPeriod=3600\n");
    m_dir.MakeFolder("Tavicor-ORX");
    std::filesystem::create_symlink(real, StoreFile());
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadSettings().Period, 3600);
}

// The ad list is kept beside the eight values, which keep their names; what comes back is what
// was saved, whatever its paths hold, and a shorter list saved later leaves nothing of the longer.
TEST_F(SettingsStoreTest, TheAdListComesBackBesideTheEightValues)
{
    const ScheduleSettings settings{3600, 60, 17, 6, "0295", "/srv/ads/*.ts", "/srv/ais/x.sch", "10.0.0.7"};
    const std::vector<StoredAdList> lists = {
        {{"/srv/ads/spring, new/promo.ts", "/srv/ads/caf\xC3\xA9 =1.ts", "/srv/ads/promo.ts"}, 1},
        {{"/srv/ads/only.ts"}, std::nullopt},  // one entry, none selected
        {{}, std::nullopt},
    };
    for (const StoredAdList& list : lists) {
        SettingsStore store(QStringLiteral("quorlin"));
        store.SaveSettings(settings);
        store.SaveAdList(list);
        SettingsStore reread(QStringLiteral("quorlin"));
        EXPECT_EQ(reread.LoadAdList(), list) << list.paths.size();
        EXPECT_EQ(reread.LoadSettings(), settings);
    }
    const std::string file = test::ReadFile(StoreFile());
    for (const char* name : {"Period=", "SpotDuration=", "TimeOffsetIndex=", "DayOffset=", "ZoneID=",
                             "MediaPath=", "SchedulePath=", "IP=", "AdListSelected=-1"})
        EXPECT_NE(file.find(name), std::string::npos) << name;
    EXPECT_EQ(file.find("promo"), std::string::npos) << "a longer list saved before left entries behind";
}

// A selected row beyond the list, as a hand-edited file may have it, selects nothing.
TEST_F(SettingsStoreTest, AnAdListSelectionBeyondTheListSelectsNothing)
{
    WriteStore("[Quorlin]\nAdList\\1\\Path=/srv/ads/a.ts\nAdList\\size=1\nAdListSelected=4\n");
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin")).LoadAdList(),
              (StoredAdList{{"/srv/ads/a.ts"}, std::nullopt}));
}

#else
// On Windows the store is the registry key HKCU\Software\Tavicor-ORX\<application>\Quorlin, with
// numbers as DWORD values. A test cannot redirect it, so it runs only in a scratch registry (the
// Wine prefix of scripts/windows/test.sh), never over an operator's settings.
TEST(WindowsSettingsStoreTest, ValuesLandInTheRegistryKeyAndComeBack)
{
    if (!qEnvironmentVariableIsSet("QUORLIN_TEST_SCRATCH_REGISTRY"))
        GTEST_SKIP() << "would write into the user's own registry";
    const QString keyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Tavicor-ORX\\quorlin-test\\Quorlin");
    QSettings(keyPath, QSettings::NativeFormat).clear();

    const ScheduleSettings saved{
        3600,      60, 17, 0, "0a9F", R"(D:\ads, new\*.ts)", R"(D:\ais\schedule\20171205-0a9F-VORN-1.sch)",
        "10.0.0.7"};
    SettingsStore(QStringLiteral("quorlin-test")).SaveSettings(saved);
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin-test")).LoadSettings(), saved);
    {
        const QSettings key(keyPath, QSettings::NativeFormat);
        EXPECT_EQ(key.value(QStringLiteral("Period")).toInt(), 3600);
        EXPECT_EQ(key.value(QStringLiteral("ZoneID")).toString(), QStringLiteral("0a9F"));
        EXPECT_EQ(key.value(QStringLiteral("SchedulePath")).toString().toStdString(), saved.SchedulePath);
    }
    // A DWORD of all ones, as a program that wrote -1 unsigned leaves it, reads as -1.
    QSettings(keyPath, QSettings::NativeFormat).setValue(QStringLiteral("TimeOffsetIndex"), 0xFFFFFFFFu);
    EXPECT_EQ(SettingsStore(QStringLiteral("quorlin-test")).LoadSettings().TimeOffsetIndex, -1);
    QSettings(keyPath, QSettings::NativeFormat).clear();
}
#endif

}  // namespace
}  // namespace quorlin
