#include "app/BuildInfo.h"
#include "cli/CliProcess.h"
#include "common/FileSystem.h"
#include "common/LocalFolderLock.h"
#include "common/PathRules.h"
#include "schedule/ScheduleGenerator.h"
#include "support/Fifo.h"
#include "support/GoldenSchedule.h"
#include "support/Md5sum.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#ifdef _WIN32
#include <QSettings>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#endif

#include <array>
#include <cerrno>
#include <system_error>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quorlin {
namespace {

using test::CliResult;
using test::Md5sumOf;
using test::ReadFile;
using test::TempDir;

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

    // command: how to start the program, when not the built one directly (as another user, say).
    CliResult Run(const QStringList& arguments, const QStringList& command = {}) const
    {
        return test::RunCli(Folder(), arguments, command);
    }

    QString Folder() const { return QString::fromStdString(m_dir.Path().string()); }
    QString Dir(const std::string& name) const { return QString::fromStdString(m_dir / name); }
    QString Media(const std::string& name) const { return Dir("media/" + name); }
#ifdef _WIN32
    // On Windows the settings live in the registry, under HKCU\Software\Tavicor-ORX\Quorlin\Quorlin,
    // which a test cannot redirect. Tests that store settings run there only when the registry is a
    // scratch one (the Wine prefix of scripts/windows/test.sh), never over an operator's settings.
    static bool CanStoreSettings()
    {
        return qEnvironmentVariableIsSet("QUORLIN_TEST_SCRATCH_REGISTRY");
    }
    void SetUp() override
    {
        ClearRegistry();
    }
    void TearDown() override
    {
        ClearRegistry();
    }
    static void ClearRegistry()
    {
        if (CanStoreSettings())
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"),
                      QStringLiteral("Quorlin"))
                .clear();
    }
    static void StoreSettings(const std::string& values)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"),
                        QStringLiteral("Quorlin"));
        store.beginGroup(QStringLiteral("Quorlin"));
        for (const QString& line : QString::fromStdString(values).split(u'\n', Qt::SkipEmptyParts))
            store.setValue(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    // What is stored, as text.
    static std::string StoredSettings()
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavicor-ORX"),
                        QStringLiteral("Quorlin"));
        std::string text;
        for (const QString& key : store.allKeys())
            text += key.toStdString() + "=" + store.value(key).toString().toStdString() + "\n";
        return text;
    }
#else
    static bool CanStoreSettings()
    {
        return true;
    }
    std::string SettingsFile() const
    {
        return m_dir / "config/Tavicor-ORX/quorlin.conf";
    }
    void StoreSettings(const std::string& values) const
    {
        m_dir.Write("config/Tavicor-ORX/quorlin.conf", "[Quorlin]\n" + values);
    }
    std::string StoredSettings() const
    {
        return test::Exists(SettingsFile()) ? ReadFile(SettingsFile()) : "";
    }
#endif

    // The golden schedule's options.
    QStringList Example() const
    {
        return {QStringLiteral("generate"),    QStringLiteral("--zone-id"),    QStringLiteral("0295"),
                QStringLiteral("--period"),    QStringLiteral("3600"),         QStringLiteral("--spot"),
                QStringLiteral("60"),          QStringLiteral("--day-offset"), QStringLiteral("6"),
                QStringLiteral("--time-zone"), QStringLiteral("+03:00"),       QStringLiteral("--first"),
                QStringLiteral("2017-12-05"),  QStringLiteral("--schedule"),   Dir("schedule/any.sch")};
    }

    // Runs a shell script in which "$Q" is quorlin-cli, for what QProcess cannot pass: arguments
    // that are not UTF-8, and closed standard streams.
    CliResult RunShell(const std::string& script)
    {
        QProcess process;
        test::PrepareCliProcess(process, Folder());
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert(QStringLiteral("Q"), QStringLiteral(QUORLIN_CLI_PATH));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdString(script)});
        return test::FinishCliProcess(process);
    }

#ifndef _WIN32
    // Runs quorlin-cli as `quorlin-cli ... | head` runs it once head has ended: standard output a
    // pipe whose reader has gone before the program starts, so that every write to it fails, and
    // SIGPIPE as a shell leaves it, whatever this process does with it. Standard error is kept.
    CliResult RunIntoGonePipe(const QStringList& arguments) const
    {
        std::vector<std::string> words = {QUORLIN_CLI_PATH};
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        std::vector<std::string> environment;
        QProcess prepared;  // for the variables every run gets
        test::PrepareCliProcess(prepared, Folder());
        for (const QString& variable : prepared.processEnvironment().toStringList())
            environment.push_back(variable.toStdString());
        const auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> list;
            list.reserve(texts.size() + 1);
            for (std::string& text : texts)
                list.push_back(text.data());
            list.push_back(nullptr);
            return list;
        };
        std::vector<char*> argv = pointers(words);
        std::vector<char*> envp = pointers(environment);
        const std::string folder = m_dir.Path().string();
        const TempDir output;  // standard error, kept apart from the folder the run works in
        const std::string errPath = output / "stderr";

        int ends[2] = {-1, -1};
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        close(ends[0]);  // the reader is gone
        const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(errFd, 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // Only what is safe between fork and exec in a process with threads.
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(SIGPIPE, &byDefault, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (chdir(folder.c_str()) != 0 || dup2(ends[1], STDOUT_FILENO) < 0 ||
                dup2(errFd, STDERR_FILENO) < 0)
                _exit(127);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(ends[1]);
        close(errFd);
        CliResult result;
        int status = 0;
        for (int waited = 0; waited < 60000; waited += 10) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (result.exitCode == -1) {
            ADD_FAILURE() << "quorlin-cli did not end";
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        result.err = ReadFile(errPath);
        return result;
    }
#endif

    // The arguments as one line of the shell, each quoted.
    static std::string ShellWords(const QStringList& arguments)
    {
        std::string words;
        for (const QString& argument : arguments)
            words += " '" + argument.toStdString() + "'";
        return words;
    }

    // Each schedule in the folder has the companion of exactly its bytes.
    void ExpectMatchingPairs(const std::string& folder) const
    {
        for (const std::string& name : test::ListNames(m_dir / folder)) {
            EXPECT_FALSE(name.ends_with(".tmp")) << name;
            if (!name.ends_with(".sch"))
                continue;
            const std::string schedule = (m_dir.Path() / folder / name).string();
            EXPECT_TRUE(ReadFile(schedule).starts_with("<?xml")) << name;
            EXPECT_EQ(ReadFile(schedule.substr(0, schedule.size() - 4) + ".md5"), Md5sumOf(schedule)) << name;
        }
    }

    TempDir m_dir;
};

TEST_F(QuorlinCliTest, GeneratesTheGoldenScheduleWithItsCompanion)
{
    const CliResult result = Run(Example() << Media("a.ts") << Media("b.ts") << Media("c.ts"));
    const std::string schedule = m_dir / "schedule/20171205-0295-VORN-1.sch";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, schedule + "\nAll done !!!\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(schedule), ReadFile(test::kGoldenSchedulePath));
    EXPECT_EQ(ReadFile(m_dir / "schedule/20171205-0295-VORN-1.md5"), Md5sumOf(schedule));
    EXPECT_EQ(ReadFile(m_dir / "media/a.md5"), Md5sumOf(m_dir / "media/a.ts"));
    if (CanStoreSettings()) {
        EXPECT_EQ(StoredSettings(), "");  // nothing stored
    }
}

// Moscow's clock is at +03:00 all year: its own offset gives the golden schedule's bytes, and a
// suffix of another offset is named, day by day, by the dry run.
TEST_F(QuorlinCliTest, TheClocksOwnOffsetAndTheDaysOfAnotherAreSaid)
{
    QStringList local = Example();
    local[local.indexOf(QStringLiteral("+03:00"))] = QStringLiteral("local");
    const CliResult written = Run(local << Media("a.ts") << Media("b.ts") << Media("c.ts"));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch"), ReadFile(test::kGoldenSchedulePath));

    QStringList other = Example();
    other[other.indexOf(QStringLiteral("+03:00"))] = QStringLiteral("+04:00");
    const CliResult dryRun = Run(other << QStringLiteral("--last") << QStringLiteral("2017-12-07")
                                       << QStringLiteral("--dry-run") << Media("a.ts"));
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
    EXPECT_EQ(dryRun.err,
              "The clock's offset is not +04:00, the time-zone suffix of every date-time, on these days (the "
              "time-zone row local writes the clock's own offset):\n2017-12-05 to 2017-12-07: +03:00\n");
}

TEST_F(QuorlinCliTest, WritesOneScheduleADayAndListsEach)
{
    const CliResult result =
        Run(Example() << QStringLiteral("--last") << QStringLiteral("2017-12-07")
                      << QStringLiteral("--revision") << QStringLiteral("3") << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              (m_dir / "schedule/20171205-0295-VORN-3.sch") + "\n" +
                  (m_dir / "schedule/20171206-0295-VORN-3.sch") + "\n" +
                  (m_dir / "schedule/20171207-0295-VORN-3.sch") + "\nAll done !!!\n");
}

struct RefusalCase {
    const char* option;
    const char* value;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.option << " " << c.value;
}

class QuorlinCliRefusalTest : public QuorlinCliTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(QuorlinCliRefusalTest, ShowsTheMessageOnStandardErrorAndWritesNoSchedule)
{
    const CliResult result = Run(Example() << QString::fromLatin1(GetParam().option)
                                           << QString::fromLatin1(GetParam().value) << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, std::string(GetParam().message) + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
    EXPECT_FALSE(test::Exists(m_dir / "media/a.md5"));  // refused before anything is hashed
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuorlinCliRefusalTest,
    testing::Values(RefusalCase{"--zone-id", "02g5", "Zone ID must be a 4 HEX digits !!!"},
                    RefusalCase{"--period", "9", "Period must be > 10 seconds !!!"},
                    RefusalCase{"--period", "-2147483648", "Period must be > 10 seconds !!!"},
                    RefusalCase{"--period", "28800", "Period must be < 28800 seconds !!!"},
                    RefusalCase{"--spot", "5", "Spot duration must be > 10 seconds !!!"},
                    RefusalCase{"--spot", "3601", "Spot duration must be <= period !!!"}));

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
        // Unlike the window's fields, an option is a whole number or refused, never read in part
        // nor wrapped.
        Example() << QStringLiteral("--period") << QStringLiteral("12ab") << Media("a.ts"),
        Example() << QStringLiteral("--period") << QStringLiteral("abc") << Media("a.ts"),
        Example() << QStringLiteral("--period") << QStringLiteral("2147483648") << Media("a.ts"),
        Example() << QStringLiteral("--spot") << QStringLiteral("9223372036854775807") << Media("a.ts"),
        Example() << QStringLiteral("--spot") << QStringLiteral("") << Media("a.ts"),
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("9223372036854775807"),
         Dir("x.sch")},
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("2147483648"),
         Dir("x.sch")},
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("60s"), Dir("x.sch")},
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("-1"), Dir("x.sch")},
        // A table is the dry run's: a run that writes lists its files.
        Example() << QStringLiteral("--inventory") << Media("a.ts"),
        Example() << QStringLiteral("--csv") << Media("a.ts"),
        // Swapped dates would write nothing and still succeed.
        Example() << QStringLiteral("--last") << QStringLiteral("2017-12-04") << Media("a.ts"),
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

// A location that ends in a separator names a folder: one that is not there is not taken for a
// file name in its parent. A file name in a folder that is not there is refused the same way, and
// nothing is written anywhere, media companions included.
TEST_F(QuorlinCliTest, AMissingScheduleFolderIsRefusedWithNothingWritten)
{
    for (const std::string& location :
         {std::string("schedule/missing/"), std::string("schedule/missing/x.sch")}) {
        QStringList example = Example();
        example.last() = Dir(location);
        const CliResult result = Run(example << Media("a.ts"));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "Schedule folder '" + (m_dir / "schedule/missing/") + "' does not exist!!!\n");
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
        EXPECT_FALSE(test::Exists(m_dir / "media/a.md5"));
    }
}

// Whatever can refuse the run is known before a media file is hashed: a start index past the ads
// taken is a usage error with no companion written.
TEST_F(QuorlinCliTest, AStartIndexPastTheAdsIsRefusedBeforeAnythingIsHashed)
{
    const CliResult result = Run(Example() << QStringLiteral("--start-index") << QStringLiteral("5")
                                           << Media("a.ts") << Media("b.ts"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--start-index 5 is past the last of the 2 ads taken"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(test::Exists(m_dir / "media/a.md5"));
    EXPECT_FALSE(test::Exists(m_dir / "media/b.md5"));
}

// A file whose companion cannot be written is not added: a start index within the ads taken can
// still be past those added, and then no schedule is written.
TEST_F(QuorlinCliTest, AStartIndexPastTheAdsAddedIsRefused)
{
    m_dir.MakeFolder("media/b.md5");  // where b.ts's companion would go
    const CliResult result = Run(Example() << QStringLiteral("--start-index") << QStringLiteral("1")
                                           << Media("a.ts") << Media("b.ts"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--start-index 1 is past the last of the 1 ads added"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

#ifndef _WIN32  // the registry holds no NUL in a text value
// The system takes a path up to its first NUL: such a stored location would make a file elsewhere.
TEST_F(QuorlinCliTest, AStoredScheduleLocationWithANulIsRefusedBeforeAnyFileIsTouched)
{
    StoreSettings("SchedulePath=" + (m_dir / "schedule/a\\0b/x.sch") + "\nZoneID=0295\n");
    const CliResult result =
        Run({QStringLiteral("generate"), QStringLiteral("--time-zone"), QStringLiteral("Z"), Media("a.ts")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("NUL"), std::string::npos) << result.err;
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
    EXPECT_FALSE(test::Exists(m_dir / "media/a.md5"));
}
#endif

TEST_F(QuorlinCliTest, DefaultsComeFromTheStoredSettingsWhichStayUnchanged)
{
    if (!CanStoreSettings())
        GTEST_SKIP() << "would store settings over the user's own";
    StoreSettings("Period=1800\nSpotDuration=5\nTimeOffsetIndex=14\nDayOffset=0\nZoneID=0A1f\n"
                  "SchedulePath=" +
                  (m_dir / "schedule/old-name.sch") + "\n");
    const std::string before = StoredSettings();
#ifndef _WIN32
    const auto modified = std::filesystem::last_write_time(SettingsFile());
#endif

    const CliResult result = Run(
        {QStringLiteral("generate"), QStringLiteral("--first"), QStringLiteral("2018-01-02"), Media("a.ts")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = ReadFile(m_dir / "schedule/20180102-0A1f-VORN-1.sch");
    EXPECT_NE(text.find(R"(zoneName="0A1f")"), std::string::npos);
    // Day offset 0, the "Z" row, a period of 1800 and the stored budget of 5 raised to 10.
    EXPECT_NE(text.find(R"(begDateTime="2018-01-02T00:00:00Z" endDateTime="2018-01-02T23:59:59Z")"),
              std::string::npos);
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

#ifndef _WIN32
// The program run as an ordinary user, for whom permissions count (the tests may run as root, for
// whom they do not): the files are made here, by the tests' own user.
class QuorlinCliUnprivilegedTest : public QuorlinCliTest {
protected:
    void SetUp() override
    {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (!nobody || setpriv.isEmpty())
                GTEST_SKIP() << "no unprivileged account, or no setpriv to become it";
            // A copy the user can reach: the build may lie in a folder closed to others.
            const std::string program = m_dir / "bin/quorlin-cli";
            std::filesystem::create_directories(m_dir / "bin");
            std::filesystem::copy_file(QUORLIN_CLI_PATH, program);
            std::filesystem::permissions(m_dir / "bin", std::filesystem::perms::all);
            m_asUser = {setpriv, QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                        QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                        QString::fromStdString(program)};
        }
        // The user may write in the folders, as an operator may in the schedule folder.
        for (const char* folder : {"", "media", "schedule"})
            std::filesystem::permissions(m_dir / folder, std::filesystem::perms::all);
        // Media files are hashed through an open for update, as the operator's own files are.
        for (const char* media : {"media/a.ts", "media/media.duration"})
            std::filesystem::permissions(
                m_dir / media,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    }

    // The schedules and companions in the folder; the run's lock file stays there and is not one.
    std::vector<std::string> ScheduleFolder() const
    {
        return test::ScheduleFolderNames(m_dir.Path() / "schedule");
    }

    // The system's reason for a file this user may not open for writing.
    static std::string Denied() { return std::generic_category().message(EACCES); }

    // The command that runs the program as nobody; empty when the tests run as an ordinary user.
    QStringList m_asUser;
    const std::string m_schedule = m_dir / "schedule/20171205-0295-VORN-1.sch";
    const std::string m_companion = m_dir / "schedule/20171205-0295-VORN-1.md5";
};

TEST_F(QuorlinCliUnprivilegedTest, AReadOnlyScheduleIsRefusedAndLeftAsItIs)
{
    m_dir.Write("schedule/20171205-0295-VORN-1.sch", "yesterday's plan");
    std::filesystem::permissions(m_schedule,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    const CliResult result = Run(Example() << Media("a.ts"), m_asUser);
    EXPECT_EQ(result.exitCode, 1);
    // The message, then where and why in the system's words, indented.
    EXPECT_EQ(result.err, "Can't create schedule file!\n  " + m_schedule + ": " + Denied() + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(m_schedule), "yesterday's plan");
    EXPECT_EQ(ScheduleFolder(), std::vector<std::string>{"20171205-0295-VORN-1.sch"});  // no companion
}

TEST_F(QuorlinCliUnprivilegedTest, AReadOnlyCompanionIsRefusedWithItsMessage)
{
    m_dir.Write("schedule/20171205-0295-VORN-1.md5", "0123456789abcdef0123456789abcdef");
    std::filesystem::permissions(m_companion,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    const CliResult result = Run(Example() << Media("a.ts"), m_asUser);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "Can't create MD5 file '" + m_companion + "'\n  " + m_companion + ": " + Denied() + "\n");
    EXPECT_EQ(ReadFile(m_companion), "0123456789abcdef0123456789abcdef");
    // No schedule beside a companion that does not describe it.
    EXPECT_EQ(ScheduleFolder(), std::vector<std::string>{"20171205-0295-VORN-1.md5"});
}

TEST_F(QuorlinCliUnprivilegedTest, AnotherUsersScheduleIsNotReplaced)
{
    if (m_asUser.isEmpty())
        GTEST_SKIP() << "only a privileged test user can make a file that belongs to another";
    m_dir.Write("schedule/20171205-0295-VORN-1.sch", "root's plan");  // 0644, the tests' user's
    const CliResult result = Run(Example() << Media("a.ts"), m_asUser);
    EXPECT_EQ(result.err, "Can't create schedule file!\n  " + m_schedule + ": " + Denied() + "\n");
    EXPECT_EQ(ReadFile(m_schedule), "root's plan");
}
#endif

TEST_F(QuorlinCliTest, Md5WritesCompanionsAndReportsAMissingFile)
{
    const CliResult result =
        Run({QStringLiteral("md5"), Media("missing.ts"), Media("x.ts"), Media("media.duration")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "Can't calculate MD5 from file '" + (m_dir / "media/missing.ts") + "'\n  " +
                  (m_dir / "media/missing.ts") + ": " + std::generic_category().message(ENOENT) + "\n");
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

    CliResult result =
        Run({QStringLiteral("check-ftp"), QStringLiteral("--ip"), QStringLiteral("10.0.0.7"), Dir("ftp")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "All folders exist.\n\nDetected 1 programs:\n   Program #1 = '0295'\n");

    // The stored address is the default.
    StoreSettings("IP=10.0.0.8\n");
    result = Run({QStringLiteral("check-ftp"), Dir("ftp/")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.starts_with(
        "Wrang IP address '10.0.0.7' into '\\spl_0001_conf.xml' - must be '10.0.0.8'\n"))
        << result.out;
}

TEST_F(QuorlinCliTest, HelpShowsEveryOptionWithItsDefault)
{
    if (!CanStoreSettings())
        GTEST_SKIP() << "would store settings over the user's own";
    StoreSettings("Period=1800\nZoneID=0A1f\n");
    const CliResult result = Run({QStringLiteral("generate"), QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* text :
         {"--schedule", "--zone-id", "Default: 0A1f", "--period", "Default: 1800", "--spot", "--day-offset",
          "--time-zone", "--revision", "--first", "--last", "--start-index"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    EXPECT_EQ(Run({QStringLiteral("--help")}).exitCode, 0);
    EXPECT_EQ(Run({QStringLiteral("--version")}).out, std::string("quorlin-cli ") + kProgramVersion + "\n");
}

// The overview gives each command the synopsis its own --help gives, and a synopsis that names
// options one by one names every option the command has.
TEST_F(QuorlinCliTest, TheOverviewGivesEachCommandItsOwnSynopsis)
{
    const std::string overview = Run({QStringLiteral("--help")}).out;
    const std::string list = overview.substr(overview.find("Commands:\n") + 10);
    int commands = 0;
    for (std::size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos && end > start;
         start = end + 1) {
        const std::string line = list.substr(start, end - start);
        if (!line.starts_with("  ") || line[2] == ' ')
            continue;  // a description's next line
        ++commands;
        const std::string synopsis = line.substr(2, line.find("  ", 2) - 2);
        const std::string command = synopsis.substr(0, synopsis.find(' '));
        const std::string help = Run({QString::fromStdString(command), QStringLiteral("--help")}).out;
        EXPECT_TRUE(help.starts_with("Usage: quorlin-cli " + synopsis + "\n")) << synopsis << "\n" << help;
        if (synopsis.find("[options]") != std::string::npos)
            continue;
        const std::string options = help.substr(help.find("Options:"));
        for (std::size_t at = options.find("\n  --"); at != std::string::npos;
             at = options.find("\n  --", at + 1)) {
            const std::string option = options.substr(at + 3, options.find_first_of(" <\n", at + 3) - at - 3);
            if (option != "--help") {
                EXPECT_NE(synopsis.find("[" + option), std::string::npos) << option << " of " << command;
            }
        }
    }
    EXPECT_EQ(commands, 4) << overview;
}

// "md5 *" in a folder that already holds companions names each companion too; hashing one into
// itself would break the companion of its media file.
TEST_F(QuorlinCliTest, Md5LeavesFilesThatAreCompanionsThemselvesAndGoesOn)
{
    const std::string media = m_dir.Write("media/spot.m2ts", "spot payload");
    const std::string companion = m_dir.Write("media/spot.md5", Md5sumOf(media));
    const std::string notes = m_dir.Write("media/notes.md5", "the operator's notes");
    const CliResult result = Run(
        {QStringLiteral("md5"), Media("notes.md5"), Media("spot.m2ts"), Media("spot.md5"), Media("x.ts")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "File '" + notes + "' is an MD5 file itself: it is not hashed\n" + "File '" + companion +
                  "' is an MD5 file itself: it is not hashed\n");
    EXPECT_EQ(ReadFile(companion), Md5sumOf(media));
    EXPECT_EQ(ReadFile(notes), "the operator's notes");
    EXPECT_EQ(ReadFile(m_dir / "media/x.md5"), Md5sumOf(m_dir / "media/x.ts"));
}

// One companion cannot describe two files: within one command, a file whose companion is that of
// an earlier file is not hashed, and says so, whether md5 or generate takes the files.
TEST_F(QuorlinCliTest, AFileWhoseCompanionIsAnEarlierFilesIsNotHashed)
{
    m_dir.Write("media/media.duration", "spot A.ts\t30\nspot A.mpg\t20\n");
    const std::string ts = m_dir.Write("media/spot A.ts", "the ts");
    const std::string mpg = m_dir.Write("media/spot A.mpg", "the mpg");
    const std::string refused = "File '" + mpg + "' shares its MD5 file '" + (m_dir / "media/spot A.md5") +
        "' with '" + ts + "': it is not hashed\n";
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("md5"), Media("spot A.ts"), Media("spot A.mpg")},
          Example() << Media("spot A.ts") << Media("spot A.mpg")}) {
        std::filesystem::remove(m_dir / "media/spot A.md5");
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.first().toStdString();
        EXPECT_EQ(result.err, refused);
        EXPECT_EQ(ReadFile(m_dir / "media/spot A.md5"), Md5sumOf(ts));
    }
}

// Companions whose names come near the limit of 255 bytes, up to the limit itself.
TEST_F(QuorlinCliTest, Md5WritesCompanionsWithNamesUpToTheLimit)
{
    QStringList arguments = {QStringLiteral("md5")};
    for (const std::size_t length : {238, 245, 251}) {
        m_dir.Write("media/" + std::string(length, 'L') + ".ts", std::to_string(length));
        arguments << Media(std::string(length, 'L') + ".ts");
    }
    const CliResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const std::size_t length : {238, 245, 251}) {
        const std::string base = m_dir / ("media/" + std::string(length, 'L'));
        EXPECT_EQ(ReadFile(base + ".md5"), Md5sumOf(base + ".ts")) << length;
    }
}

#ifndef _WIN32

// FIFOs no one writes to and links to endless devices, where a file is expected, each count as a
// file that cannot be read; every command ends.
TEST_F(QuorlinCliTest, SpecialFilesAreUnreadableAndEveryCommandEnds)
{
    m_dir.MakeFolder("config/Tavicor-ORX");
    ASSERT_TRUE(test::MakeFifo(SettingsFile()));
    for (const char* folder : {"ftp/cfg_srv", "ftp/logs_tech", "ftp/logs_ad", "ftp/schedule", "ftp/files"})
        m_dir.MakeFolder(folder);
    ASSERT_TRUE(test::MakeFifo(m_dir / "ftp/spl_0001_conf.xml"));
    std::filesystem::create_symlink("/dev/zero", m_dir.Path() / "ftp/cfg_srv/0295_cfg.xml");
    m_dir.MakeFolder("fifo");
    m_dir.Write("fifo/a.ts", "a");
    ASSERT_TRUE(test::MakeFifo(m_dir / "fifo/media.duration"));
    std::filesystem::remove(m_dir.Path() / "media/b.ts");
    std::filesystem::remove(m_dir.Path() / "media/c.ts");
    ASSERT_TRUE(test::MakeFifo(m_dir / "media/b.ts"));
    std::filesystem::create_symlink("/dev/urandom", m_dir.Path() / "media/c.ts");

    CliResult result =
        Run({QStringLiteral("check-ftp"), QStringLiteral("--ip"), QStringLiteral("10.0.0.7"), Dir("ftp")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "There is no file '\\spl_0001_conf.xml'\nThere is no file '\\cfg_srv\\0295_cfg.xml'\n\n"
              "Detected 1 programs:\n   Program #1 = '0295'\n");

    result = Run(Example() << Dir("fifo/a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.starts_with("There is no file with movie durations\n")) << result.err;

    // A file that cannot be hashed is left out, as "Add..." leaves it out: it would be scheduled
    // without a companion. With neither of them taken there is no ad list, and nothing is written.
    result = Run(Example() << Media("b.ts") << Media("c.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "Can't calculate MD5 from file '" + (m_dir / "media/b.ts") + "'\n  " + (m_dir / "media/b.ts") +
                  ": not a regular file\n" + "Can't calculate MD5 from file '" + (m_dir / "media/c.ts") +
                  "'\n  " + (m_dir / "media/c.ts") + ": not a regular file\n");
    EXPECT_EQ(result.out, "");
}

// A file name that is not UTF-8 is the very file named, not one whose name reads the same once
// decoded (caf\xe9 decodes to caf\uFFFD).
TEST_F(QuorlinCliTest, PathsAreTheBytesGivenEvenWhenTheyAreNotUtf8)
{
    const std::string latin = m_dir.Write("media/caf\xe9.ts", "latin-1 name");
    m_dir.Write("media/caf\xef\xbf\xbd.ts", "a name holding U+FFFD");
    m_dir.MakeFolder("sched\xe9");
    CliResult result = RunShell(R"sh("$Q" md5 "$(printf 'media/caf\351.ts')")sh");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(m_dir / "media/caf\xe9.md5"), Md5sumOf(latin));
    EXPECT_FALSE(test::Exists(m_dir / "media/caf\xef\xbf\xbd.md5"));

    QStringList example = Example();
    example.removeLast();  // the schedule path
    result = RunShell("\"$Q\"" + ShellWords(example) + R"sh( "$(printf 'sched\351')" ')sh" +
                      (m_dir / "media/a.ts") + "'");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(test::Exists(m_dir / "sched\xe9/20171205-0295-VORN-1.sch"));
    ExpectMatchingPairs("sched\xe9");
}

#endif

#ifdef _WIN32
// cmd hands "*.ts" to a program as typed, and the C run-time of a Windows program expands it:
// quorlin-cli does so for the files of every command that takes files.
TEST_F(QuorlinCliTest, WildcardsAreExpandedForEveryCommandThatTakesFiles)
{
    m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\nx.ts\t10\n");
    CliResult result = Run({QStringLiteral("md5"), Dir("media") + QStringLiteral("\\*.TS")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"a", "b", "c", "x"})
        EXPECT_EQ(ReadFile(m_dir / ("media/" + std::string(name) + ".md5")),
                  Md5sumOf(m_dir / ("media/" + std::string(name) + ".ts")))
            << name;

    result = Run(Example() << Media("?.ts"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string schedule = ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch");
    EXPECT_NE(schedule.find("spotId=\"x.ts\""), std::string::npos);

    result = Run({QStringLiteral("report"), Dir("schedule") + QStringLiteral("\\*.sch")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("x.ts"), std::string::npos) << result.out;
}

// A pattern that matches nothing is said to match nothing, in the form Windows writes paths, and
// the other files are still done; with nothing else given the command has nothing to do (and
// generate does not fall back on the kept ad list).
TEST_F(QuorlinCliTest, APatternThatMatchesNothingIsSaidSo)
{
    const std::string pattern = QDir::toNativeSeparators(Media("*.mpg")).toStdString();
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const std::vector<Case> cases{
        {{QStringLiteral("md5"), Media("*.mpg"), Media("a.ts")}, 1},  // a.ts is still done
        {{QStringLiteral("md5"), Media("*.mpg")}, 1},  // not a usage error: a file was named
        {{QStringLiteral("report"), Media("*.mpg")}, 1},
        {Example() << Media("*.mpg"), 1},
    };
    for (const Case& c : cases) {
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.err, "No file matches '" + pattern + "'\n") << c.arguments.join(u' ').toStdString();
    }
    EXPECT_EQ(ReadFile(m_dir / "media/a.md5"), Md5sumOf(m_dir / "media/a.ts"));
    EXPECT_FALSE(test::Exists(m_dir / "schedule/20171205-0295-VORN-1.sch"));
}

// Paths are echoed as Windows writes them, however they were typed.
TEST_F(QuorlinCliTest, PathsAreEchoedWithBackslashes)
{
    QStringList example = Example();
    example.last() = QDir::fromNativeSeparators(Dir("schedule"));
    const CliResult result = Run(example << QDir::fromNativeSeparators(Media("a.ts")));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              QDir::toNativeSeparators(Dir("schedule")).toStdString() +
                  "\\20171205-0295-VORN-1.sch\nAll done !!!\n");
}
#endif

// The file dialog of "Add..." returns only files that exist; so does the command line.
TEST_F(QuorlinCliTest, AMissingMediaFileIsRefusedBeforeTheAdListIsBuilt)
{
    m_dir.Write("media/media.duration", "gone.ts\t10\na.ts\t30\n");
    const CliResult result = Run(Example() << Media("gone.ts") << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Media file '" + (m_dir / "media/gone.ts") + "' does not exist!!!\n");
    EXPECT_TRUE(result.out.ends_with("All done !!!\n"));
    const std::string schedule = ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch");
    EXPECT_EQ(schedule.find("gone.ts"), std::string::npos);
    EXPECT_NE(schedule.find("a.ts"), std::string::npos);
    EXPECT_FALSE(test::Exists(m_dir / "media/gone.md5"));
}

TEST_F(QuorlinCliTest, AScheduleFolderGivenAsSuchIsThatFolder)
{
    for (const QString& folder : {Dir("schedule"), Dir("schedule") + QLatin1Char('/')}) {
        QStringList example = Example();
        example.last() = folder;
        const CliResult result = Run(example << Media("a.ts"));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The folder as given (in Windows's own form there), with the platform's separator after
        // it where it had none.
        std::string expected = folder.toStdString();
#ifdef _WIN32
        expected = QDir::toNativeSeparators(folder).toStdString();
#endif
        if (!IsPathSeparator(expected.back()))
            expected += kNativeSeparator;
        EXPECT_EQ(result.out, expected + "20171205-0295-VORN-1.sch\nAll done !!!\n");
    }
    EXPECT_EQ(test::ListNames(m_dir.Path()), (std::vector<std::string>{"media", "schedule"}));
}

#ifndef _WIN32
// What cannot be written to standard output is lost to whoever runs the command: no success.
TEST_F(QuorlinCliTest, OutputThatCannotBeWrittenFailsTheRun)
{
    for (const char* folder : {"ftp/cfg_srv", "ftp/logs_tech", "ftp/logs_ad", "ftp/schedule", "ftp/files"})
        m_dir.MakeFolder(folder);
    const std::string url = "ftp://morvant:morvant@10.0.0.7/x\n";
    m_dir.Write("ftp/spl_0001_conf.xml", url + url + url);
    m_dir.Write("ftp/cfg_srv/0295_cfg.xml", url + url);
    StoreSettings("IP=10.0.0.7\n");
    ASSERT_EQ(Run({QStringLiteral("check-ftp"), Dir("ftp")}).exitCode, 0);

    for (const QStringList& arguments :
         {QStringList{QStringLiteral("check-ftp"), Dir("ftp")}, Example() << Media("a.ts")}) {
        const CliResult result = RunShell("\"$Q\"" + ShellWords(arguments) + " >/dev/full");
        EXPECT_EQ(result.exitCode, 1) << arguments.front().toStdString();
        EXPECT_EQ(result.err, "quorlin-cli: standard output could not be written\n");
    }
    // A closed standard output: nothing meant for it lands in a file the run writes.
    const CliResult result = RunShell("\"$Q\"" + ShellWords(Example() << Media("a.ts")) + " >&-");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "quorlin-cli: standard output could not be written\n");
    ExpectMatchingPairs("schedule");
    ExpectMatchingPairs("media");
}
#endif

#ifndef _WIN32
// Control characters that come from files or settings reach the terminal escaped, as report shows
// them: none can clear the screen, reorder a line, return to its start or cut it short.
TEST_F(QuorlinCliTest, ControlCharactersFromFilesAndSettingsAreShownEscaped)
{
    for (const char* folder : {"ftp/cfg_srv", "ftp/logs_tech", "ftp/logs_ad", "ftp/schedule", "ftp/files"})
        m_dir.MakeFolder(folder);
    m_dir.Write("ftp/cfg_srv/ev\x1b[2Jil_cfg.xml", "");
    m_dir.Write("media/bad.rules", "a.ts\tev\x1b[2Jil\xE2\x80\xAE=1\r\n");
    const struct {
        const char* what;
        std::string settings;  // as the settings file holds them
        QStringList arguments;
        bool onStandardOutput;
        std::string shown;
    } cases[] = {
        {"a bad line of media.rules", "",
         Example() << QStringLiteral("--rules") << Media("bad.rules") << Media("a.ts"), false,
         "Bad campaign rules in '" + (m_dir / "media/bad.rules") +
             "', line 1: unknown key 'ev\\x1b[2Jil\\u202e'; "},
        {"a program configuration's name",
         "",
         {QStringLiteral("check-ftp"), Dir("ftp")},
         true,
         "   Program #1 = 'ev\\x1b[2Jil'\n"},
        {"the same name in the check of its file",
         "",
         {QStringLiteral("check-ftp"), Dir("ftp")},
         true,
         "File '\\cfg_srv\\ev\\x1b[2Jil_cfg.xml' has wrang format"},
        {"a stored zone ID",
         "ZoneID=02\\x1b[2J\xE2\x80\xAE\\r95\n",
         {QStringLiteral("generate"), QStringLiteral("--help")},
         true,
         "02\\x1b[2J\\u202e\\r95."},
        {"a NUL in a kept path", "AdList\\1\\Path=" + (m_dir / "media/a.ts") + "\\x0x\nAdList\\size=1\n",
         Example(), false, "File name 'a.ts\xEF\xBF\xBDx' has characters that a schedule cannot hold!!!\n"},
    };
    for (const auto& c : cases) {
        StoreSettings(c.settings);
        const CliResult result = Run(c.arguments);
        const std::string& stream = c.onStandardOutput ? result.out : result.err;
        EXPECT_NE(stream.find(c.shown), std::string::npos) << c.what << ":\n" << stream;
        const std::string both = result.out + result.err;
        for (const std::string& raw :
             {std::string("\x1b"), std::string(1, '\0'), std::string("\r"), std::string("\xE2\x80\xAE")})
            EXPECT_EQ(both.find(raw), std::string::npos) << c.what;
    }
}

// A pipe whose reader has gone (quorlin-cli ... | head) is output that cannot be written, as on a
// full disk: status 1 and a message, never SIGPIPE's silent 141. A run stops at its next safe point
// and leaves its folder as a run stopped by a signal does: whole pairs, no lock, no temporary file.
TEST_F(QuorlinCliTest, APipeWhoseReaderHasGoneStopsTheRunAndFailsIt)
{
    const std::string notWritten = "quorlin-cli: standard output could not be written\n";
    const CliResult run =
        RunIntoGonePipe(Example() << QStringLiteral("--last") << QStringLiteral("2018-01-03") << Media("a.ts")
                                  << Media("b.ts"));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("Stopped after ")) << run.err;
    EXPECT_NE(run.err.find(" of 30 days: "), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with(".\n" + notWritten)) << run.err;
    const std::vector<std::string> names = test::ScheduleFolderNames(m_dir.Path() / "schedule");
    EXPECT_FALSE(names.empty());
    EXPECT_LT(names.size(), 2u * 30) << "the run went on after the first failed write";
    for (const std::string& name : names)
        EXPECT_TRUE(name.ends_with(".sch") || name.ends_with(".md5")) << name;
    ExpectMatchingPairs("schedule");

    // Commands that print their table at the end fail the same way.
    const std::string schedule = m_dir / "schedule/20171205-0295-VORN-1.sch";
    for (const QStringList& arguments :
         {Example() << QStringLiteral("--dry-run") << QStringLiteral("--period") << QStringLiteral("60")
                    << QStringLiteral("--last") << QStringLiteral("2018-12-04") << Media("a.ts")
                    << Media("b.ts"),
          QStringList{QStringLiteral("report"), QString::fromStdString(schedule)}}) {
        const CliResult result = RunIntoGonePipe(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.front().toStdString();
        EXPECT_EQ(result.err, notWritten) << arguments.front().toStdString();
    }
}
#endif

// Runs that write into one schedule folder take turns: a run finding another at work there is
// refused with a message and writes nothing.
TEST_F(QuorlinCliTest, ARunIntoAFolderThatAnotherRunWritesIsRefused)
{
    const FolderLockAttempt other = FileSystem::Local().LockFolder(m_dir / "schedule/");
    ASSERT_EQ(other.state, FolderLockState::Held);
    const CliResult result = Run(Example() << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, FolderBusyMessage(m_dir / "schedule/") + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(test::ListNames(m_dir.Path() / "schedule"), std::vector<std::string>{kFolderLockFileName});
}

TEST_F(QuorlinCliTest, ConcurrentRunsPublishOnlyPairsOfOneRun)
{
    constexpr int kRuns = 4;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts with another ad, so that schedules of different runs differ.
        auto process = std::make_unique<QProcess>();
        test::PrepareCliProcess(*process, Folder());
        test::StartCliProcess(*process, QStringLiteral(QUORLIN_CLI_PATH),
                              Example() << QStringLiteral("--period") << QStringLiteral("60")
                                        << QStringLiteral("--last") << QStringLiteral("2017-12-24")
                                        << QStringLiteral("--start-index") << QString::number(run % 3)
                                        << Media("a.ts") << Media("b.ts") << Media("c.ts"));
        processes.push_back(std::move(process));
    }
    int completed = 0;
    for (const auto& process : processes) {
        const CliResult result = test::FinishCliProcess(*process);
        if (result.exitCode == 0) {
            ++completed;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, FolderBusyMessage(m_dir / "schedule/") + "\n");
    }
    EXPECT_GE(completed, 1);
    EXPECT_EQ(test::ListNames(m_dir.Path() / "schedule").size(), 2u * 20);
    ExpectMatchingPairs("schedule");
}

// Temporary files of a killed run go once they are an hour old; a younger one may still be written.
// The run leaves nothing else there, its lock file included.
TEST_F(QuorlinCliTest, ARunClearsItsFoldersStaleTemporaryFiles)
{
    const std::string stale = m_dir.Write("schedule/.quorlin-0123abcd-20171205-0295-VORN-1.sch.tmp", "half");
    std::filesystem::last_write_time(stale,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    m_dir.Write("schedule/.quorlin-0123abcd-20171206-0295-VORN-1.sch.tmp", "being written");
    m_dir.Write("schedule/notes.tmp", "not ours");
    const CliResult result = Run(Example() << Media("a.ts"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(
        test::ListNames(m_dir.Path() / "schedule"),
        (std::vector<std::string>{".quorlin-0123abcd-20171206-0295-VORN-1.sch.tmp",
                                  "20171205-0295-VORN-1.md5", "20171205-0295-VORN-1.sch", "notes.tmp"}));
}

}  // namespace
}  // namespace quorlin
