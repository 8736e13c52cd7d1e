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

// A hand-edited array is read as QSettings lays one out, AdList\1 to AdList\<size>, from the entries
// that are there: the size bounds the numbers taken but is never counted up to.
TEST_F(SettingsStoreTest, AHandEditedAdListGivesTheEntriesThereInTheirOrder)
{
    std::string twelve;
    std::vector<std::string> twelvePaths;
    for (int i = 12; i >= 1; --i)
        twelve += "AdList\\" + std::to_string(i) + "\\Path=/srv/ads/" + std::to_string(i) + ".ts\n";
    for (int i = 1; i <= 12; ++i)
        twelvePaths.push_back("/srv/ads/" + std::to_string(i) + ".ts");
    const struct {
        const char* what;
        std::string array;
        std::vector<std::string> paths;
    } cases[] = {
        // Two thousand million claimed, one there: read at once.
        {"a huge size", "AdList\\1\\Path=/srv/ads/a.ts\nAdList\\size=2147483647\n", {"/srv/ads/a.ts"}},
        {"in number order, not in text order", twelve + "AdList\\size=12\n", twelvePaths},
        {"an entry past the size",
         "AdList\\1\\Path=/a.ts\nAdList\\3\\Path=/c.ts\nAdList\\size=2\n",
         {"/a.ts"}},
        {"a gap, an empty path",
         "AdList\\1\\Path=/a.ts\nAdList\\3\\Path=\nAdList\\4\\Path=/d.ts\nAdList\\size=4\n",
         {"/a.ts", "/d.ts"}},
        {"numbers QSettings never writes",
         "AdList\\0\\Path=/z.ts\nAdList\\01\\Path=/x.ts\nAdList\\-1\\Path=/m.ts\nAdList\\2\\Path=/b.ts\n"
         "AdList\\size=3\n",
         {"/b.ts"}},
        {"a negative size", "AdList\\1\\Path=/a.ts\nAdList\\size=-5\n", {}},
        {"a size that is no number", "AdList\\1\\Path=/a.ts\nAdList\\size=many\n", {}},
    };
    for (const auto& c : cases) {
        WriteStore("[Quorlin]\n" + c.array + "AdListSelected=0\n");
        const StoredAdList list = SettingsStore(QStringLiteral("quorlin")).LoadAdList();
        EXPECT_EQ(list.paths, c.paths) << c.what;
        EXPECT_EQ(list.selected, c.paths.empty() ? std::nullopt : std::optional<std::size_t>(0)) << c.what;
    }
}

// A stop asked for while the list is read gives no list at all, never a part of it.
TEST_F(SettingsStoreTest, AStopWhileTheAdListIsReadGivesNoList)
{
    WriteStore("[Quorlin]\nAdList\\1\\Path=/a.ts\nAdList\\2\\Path=/b.ts\nAdList\\size=2\n");
    const SettingsStore store(QStringLiteral("quorlin"));
    for (int allowed = 0; allowed < 4; ++allowed) {
        int asked = 0;
        const std::optional<StoredAdList> list = store.LoadAdList([&] { return ++asked > allowed; });
        if (list)
            EXPECT_EQ(list->paths, (std::vector<std::string>{"/a.ts", "/b.ts"})) << allowed;
        else
            EXPECT_GT(asked, allowed);
    }
    EXPECT_FALSE(store.LoadAdList([] { return true; }));
    EXPECT_EQ(store.LoadAdList([] { return false; })->paths, (std::vector<std::string>{"/a.ts", "/b.ts"}));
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
