#include "support/Md5sum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#ifdef _WIN32
#include <QSettings>
#endif

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quorlin {
namespace {

using test::Md5sumOf;
using test::ReadFile;
using test::TempDir;

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built quorlin-cli as a user would: in a temporary folder, with its own settings store
// and the time zone pinned.
class QuorlinCliTest : public testing::Test {
protected:
    QuorlinCliTest()
    {
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts", "x.ts"})
            m_dir.Write(std::string("media/") + name, std::string(name) + " payload");
        m_dir.MakeFolder("schedule");
    }

    CliResult Run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Moscow"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir("config"));
        environment.insert(QStringLiteral("HOME"), Dir(""));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Dir(""));
        process.start(QStringLiteral(QUORLIN_CLI_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        // Windows console programs end their lines with CR LF; the lines themselves are compared.
        const auto lines = [](QByteArray text) { return text.replace("\r\n", "\n").toStdString(); };
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                lines(process.readAllStandardOutput()), lines(process.readAllStandardError())};
    }

    QString Dir(const std::string& name) const { return QString::fromStdString(m_dir / name); }
    QString Media(const std::string& name) const { return Dir("media/" + name); }
#ifdef _WIN32
    // On Windows the settings live in the registry, under HKCU\Software\Tavicor-ORX\Quorlin\Quorlin,
    // which a test cannot redirect. Tests that store settings run there only when the registry is a
    // scratch one (the Wine prefix of scripts/windows/test.sh), never over an operator's settings.
    static bool CanStoreSettings() { return qEnvironmentVariableIsSet("QUORLIN_TEST_SCRATCH_REGISTRY"); }
    void SetUp() override { ClearRegistry(); }
    void TearDown() override { ClearRegistry(); }
    static void ClearRegistry()
    {
        if (CanStoreSettings())
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"), QStringLiteral("Quorlin")).clear();
    }
    static void StoreSettings(const std::string& values)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"), QStringLiteral("Quorlin"));
        store.beginGroup(QStringLiteral("Quorlin"));
        for (const QString& line : QString::fromStdString(values).split(u'\n', Qt::SkipEmptyParts))
            store.setValue(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    // What is stored, as text.
    static std::string StoredSettings()
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"), QStringLiteral("Quorlin"));
        std::string text;
        for (const QString& key : store.allKeys())
            text += key.toStdString() + "=" + store.value(key).toString().toStdString() + "\n";
        return text;
    }
#else
    static bool CanStoreSettings() { return true; }
    std::string SettingsFile() const { return m_dir / "config/Tavicor-ORX/quorlin.conf"; }
    void StoreSettings(const std::string& values) const { m_dir.Write("config/Tavicor-ORX/quorlin.conf", "[Quorlin]\n" + values); }
    std::string StoredSettings() const { return test::Exists(SettingsFile()) ? ReadFile(SettingsFile()) : ""; }
#endif

    // The worked example's options.
    QStringList Example() const
    {
        return {QStringLiteral("generate"),  QStringLiteral("--zone-id"),    QStringLiteral("0295"),
                QStringLiteral("--period"),   QStringLiteral("3600"),         QStringLiteral("--spot"),
                QStringLiteral("60"),         QStringLiteral("--day-offset"), QStringLiteral("6"),
                QStringLiteral("--time-zone"), QStringLiteral("+03:00"),      QStringLiteral("--first"),
                QStringLiteral("2017-12-05"), QStringLiteral("--schedule"),   Dir("schedule/any.sch")};
    }

    TempDir m_dir;
};

TEST_F(QuorlinCliTest, GeneratesTheWorkedExampleWithItsCompanion)
{
    const CliResult result = Run(Example() << Media("a.ts") << Media("b.ts") << Media("c.ts"));
    const std::string schedule = m_dir / "schedule/20171205-0295-VORN-1.sch";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, schedule + "\nAll done !!!\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(schedule), ReadFile(QUORLIN_TEST_DATA "/worked-example.sch"));
    EXPECT_EQ(ReadFile(m_dir / "schedule/20171205-0295-VORN-1.md5"), Md5sumOf(schedule));
    EXPECT_EQ(ReadFile(m_dir / "media/a.md5"), Md5sumOf(m_dir / "media/a.ts"));
    if (CanStoreSettings()) {
        EXPECT_EQ(StoredSettings(), "");  // nothing stored
    }
}

TEST_F(QuorlinCliTest, WritesOneScheduleADayAndListsEach)
{
    const CliResult result = Run(Example() << QStringLiteral("--last") << QStringLiteral("2017-12-07")
                                           << QStringLiteral("--revision") << QStringLiteral("3") << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (m_dir / "schedule/20171205-0295-VORN-3.sch") + "\n" +
                              (m_dir / "schedule/20171206-0295-VORN-3.sch") + "\n" +
                              (m_dir / "schedule/20171207-0295-VORN-3.sch") + "\nAll done !!!\n");
}

struct RefusalCase {
    const char* option;
    const char* value;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.option << " " << c.value; }

class CliRefusalTest : public QuorlinCliTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CliRefusalTest, ShowsTheMessageOnStandardErrorAndWritesNoSchedule)
{
    const CliResult result = Run(Example() << QString::fromLatin1(GetParam().option)
                                           << QString::fromLatin1(GetParam().value) << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, std::string(GetParam().message) + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, CliRefusalTest,
                         testing::Values(RefusalCase{"--zone-id", "02g5", "Zone ID must be a 4 HEX digits !!!"},
                                         RefusalCase{"--period", "9", "Period must be > 10 seconds !!!"},
                                         RefusalCase{"--period", "abc", "Period must be > 10 seconds !!!"},
                                         RefusalCase{"--spot", "5", "Spot duration must be > 10 seconds !!!"}));

TEST_F(QuorlinCliTest, ReadsNumbersAsTheWindowsFieldsDo)
{
    const CliResult result = Run(Example() << QStringLiteral("--period") << QStringLiteral("12ab") << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch").find(R"(windowDuration="00003600")"),
              std::string::npos);
}

TEST_F(QuorlinCliTest, ASkippedMediaFileStillGeneratesButFailsTheExitStatus)
{
    const CliResult result = Run(Example() << Media("x.ts") << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "File 'media.duration' has not info about movie 'x.ts'!!!\n");
    EXPECT_TRUE(result.out.ends_with("All done !!!\n"));
}

TEST_F(QuorlinCliTest, NothingIsGeneratedWhenNoMediaFileCouldBeAdded)
{
    m_dir.Write("other/a.ts", "a");
    const CliResult result = Run(Example() << Dir("other/a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.starts_with("There is no file with movie durations\n")) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

TEST_F(QuorlinCliTest, UsageErrorsNameTheProblemAndExitWithTwo)
{
    const std::vector<QStringList> wrong = {
        {QStringLiteral("generate"), QStringLiteral("--bogus"), Media("a.ts")},
        Example() << QStringLiteral("--first") << QStringLiteral("2017-02-30") << Media("a.ts"),
        Example() << QStringLiteral("--day-offset") << QStringLiteral("11") << Media("a.ts"),
        Example() << QStringLiteral("--time-zone") << QStringLiteral("+03") << Media("a.ts"),
        Example() << QStringLiteral("--start-index") << QStringLiteral("1") << Media("a.ts"),
        Example(),  // no media file
        {QStringLiteral("generate"), Media("a.ts")},  // no schedule location stored
        {QStringLiteral("md5")},
        {QStringLiteral("check-ftp")},
        {QStringLiteral("check-ftp"), QStringLiteral("--ip"), QStringLiteral("10.0.0.256"), Dir("")},
        {QStringLiteral("bogus")},
        {},
    };
    for (const QStringList& arguments : wrong) {
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.starts_with("quorlin-cli")) << result.err;
        EXPECT_NE(result.err.find("Usage: quorlin-cli"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

TEST_F(QuorlinCliTest, DefaultsComeFromTheStoredSettingsWhichStayUnchanged)
{
    if (!CanStoreSettings())
        GTEST_SKIP() << "would store settings over the user's own";
    StoreSettings("Period=1800\nSpotDuration=5\nTimeOffsetIndex=14\nDayOffset=0\nZoneID=0A1f\n"
                  "SchedulePath=" + (m_dir / "schedule/old-name.sch") + "\n");
    const std::string before = StoredSettings();
#ifndef _WIN32
    const auto modified = std::filesystem::last_write_time(SettingsFile());
#endif

    const CliResult result = Run({QStringLiteral("generate"), QStringLiteral("--first"), QStringLiteral("2018-01-02"),
                                  Media("a.ts")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = ReadFile(m_dir / "schedule/20180102-0A1f-VORN-1.sch");
    EXPECT_NE(text.find(R"(zoneName="0A1f")"), std::string::npos);
    // Day offset 0, the "Z" row, a period of 1800 and the stored budget of 5 raised to 10.
    EXPECT_NE(text.find(R"(begDateTime="2018-01-02T00:00:00Z" endDateTime="2018-01-02T23:59:59Z")"), std::string::npos);
    EXPECT_NE(text.find(R"(windowDuration="01300000")"), std::string::npos);
    EXPECT_EQ(text.find("<Spot"), std::string::npos);  // a.ts is 30 s, the budget 10 s

    EXPECT_EQ(StoredSettings(), before);
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::last_write_time(SettingsFile()), modified);
#endif
}

TEST_F(QuorlinCliTest, AStoredTimeZoneRowOutsideTheTableIsRefused)
{
    if (!CanStoreSettings())
        GTEST_SKIP() << "would store settings over the user's own";
    StoreSettings("TimeOffsetIndex=40\nSchedulePath=" + (m_dir / "schedule/x.sch") + "\n");
    const CliResult result = Run({QStringLiteral("generate"), Media("a.ts")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Time zone must be chosen !!!\n");
}

TEST_F(QuorlinCliTest, Md5WritesCompanionsAndReportsAMissingFile)
{
    const CliResult result = Run({QStringLiteral("md5"), Media("missing.ts"), Media("x.ts"), Media("media.duration")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Can't calculate MD5 from file '" + (m_dir / "media/missing.ts") + "'\n");
    EXPECT_EQ(ReadFile(m_dir / "media/x.md5"), Md5sumOf(m_dir / "media/x.ts"));
    EXPECT_EQ(ReadFile(m_dir / "media/media.md5"), Md5sumOf(m_dir / "media/media.duration"));

    EXPECT_EQ(Run({QStringLiteral("md5"), Media("a.ts")}).exitCode, 0);
}

TEST_F(QuorlinCliTest, CheckFtpPrintsTheReportAndExitsByItsErrorFlag)
{
    if (!CanStoreSettings())
        GTEST_SKIP() << "would store settings over the user's own";
    const std::string url = "ftp://morvant:morvant@10.0.0.7/x\n";
    for (const char* folder : {"ftp/cfg_srv", "ftp/logs_tech", "ftp/logs_ad", "ftp/schedule", "ftp/files"})
        m_dir.MakeFolder(folder);
    m_dir.Write("ftp/spl_0001_conf.xml", url + url + url);
    m_dir.Write("ftp/cfg_srv/0295_cfg.xml", url + url);

    CliResult result = Run({QStringLiteral("check-ftp"), QStringLiteral("--ip"), QStringLiteral("10.0.0.7"), Dir("ftp")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "All folders exist.\n\nDetected 1 programs:\n   Program #1 = '0295'\n");

    // The stored address is the default.
    StoreSettings("IP=10.0.0.8\n");
    result = Run({QStringLiteral("check-ftp"), Dir("ftp/")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.starts_with("Wrang IP address '10.0.0.7' into '\\spl_0001_conf.xml' - must be '10.0.0.8'\n"))
        << result.out;
}

TEST_F(QuorlinCliTest, HelpShowsEveryOptionWithItsDefault)
{
    if (!CanStoreSettings())
        GTEST_SKIP() << "would store settings over the user's own";
    StoreSettings("Period=1800\nZoneID=0A1f\n");
    const CliResult result = Run({QStringLiteral("generate"), QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text : {"--schedule", "--zone-id", "Default: 0A1f", "--period", "Default: 1800", "--spot",
                             "--day-offset", "--time-zone", "--revision", "--first", "--last", "--start-index"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    EXPECT_EQ(Run({QStringLiteral("--help")}).exitCode, 0);
    EXPECT_EQ(Run({QStringLiteral("--version")}).out, "quorlin-cli 1.0\n");
}

}  // namespace
}  // namespace quorlin
