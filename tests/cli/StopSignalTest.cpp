// quorlin-cli stopped by SIGINT or SIGTERM: it stops as the window's Cancel does, leaving every file
// whole or as it was, says how far it got and exits as a shell reports that signal.
#include "cli/CliProcess.h"
#include "support/Md5sum.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/types.h>
#endif

namespace quorlin {
namespace {

#ifndef _WIN32
using test::ReadFile;
using test::TempDir;

class StopSignalTest : public testing::Test {
protected:
    StopSignalTest()
    {
        m_dir.Write("media/media.duration", "a.ts\t4\nb.ts\t6\n");
        m_dir.Write("media/a.ts", "a");
        m_dir.Write("media/b.ts", "b");
        m_dir.MakeFolder("schedule");
    }

    void Start(const QStringList& arguments)
    {
        test::PrepareCliProcess(m_process, QString::fromStdString(m_dir.Path().string()));
        m_process.start(QStringLiteral(QUORLIN_CLI_PATH), arguments);
        ASSERT_TRUE(m_process.waitForStarted());
    }
    // Why the program could not be signalled: it ended first, or it is still at work with no sign of it.
    std::string Unsignalled()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
            return "quorlin-cli showed no sign of work before the wait gave up";
        }
        return "quorlin-cli ended first, with status " + std::to_string(m_process.exitCode()) + ": " +
            m_process.readAllStandardError().toStdString();
    }
    void Signal(int signal) { ASSERT_EQ(::kill(static_cast<pid_t>(m_process.processId()), signal), 0); }
    // Whether the program catches the signal yet, as Linux tells of it (SigCgt in /proc/PID/status).
    bool Catches(int signal) const
    {
        std::ifstream status("/proc/" + std::to_string(m_process.processId()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("SigCgt:"))
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
        }
        return false;
    }
    QString Path(const std::string& name) const { return QString::fromStdString(m_dir / name); }

    TempDir m_dir;
    QProcess m_process;
};

TEST_F(StopSignalTest, InterruptedGenerateLeavesWholePairsAndExitsWith130)
{
    // Three years at a ten-second period: far longer than the test waits.
    Start({"generate", "--schedule", Path("schedule"), "--period", "10", "--spot", "10", "--time-zone",
           "+03:00", "--first", "2018-01-01", "--last", "2020-12-31", Path("media/a.ts"),
           Path("media/b.ts")});
    // Once the first companion is there the run is well under way.
    const auto written = [&] {
        for (const std::string& name : test::ListNames(m_dir.Path() / "schedule"))
            if (name.ends_with(".md5"))
                return true;
        return false;
    };
    ASSERT_TRUE(test::WaitWhileRunning(m_process, written)) << Unsignalled();
    Signal(SIGINT);
    const test::CliResult result = test::FinishCliProcess(m_process);

    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_TRUE(result.err.starts_with("Stopped after ")) << result.err;
    EXPECT_NE(result.err.find(" of 1096 days: the schedules of 2018-01-01 to "), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("All done"), std::string::npos);
    // Each schedule listed is there, whole with its companion, and nothing else is.
    std::size_t listed = 0;
    for (std::size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string schedule = result.out.substr(start, end - start);
        EXPECT_EQ(ReadFile(schedule.substr(0, schedule.size() - 4) + ".md5"), test::Md5sumOf(schedule))
            << schedule;
        ++listed;
    }
    EXPECT_EQ(test::ScheduleFolderNames(m_dir.Path() / "schedule").size(), 2 * listed);
}

TEST_F(StopSignalTest, TerminatedMd5LeavesNoCompanionAndExitsWith143)
{
    // Sparse, so it costs no disk; seconds to hash.
    const std::string big = m_dir.Write("big.ts", "");
    std::filesystem::resize_file(big, std::uintmax_t{4} << 30);
    m_dir.Write("big.md5", "older");
    Start({"md5", QString::fromStdString(big)});
    // Stopped once the program has the file open, not before it could catch the signal.
    const std::string fds = "/proc/" + std::to_string(m_process.processId()) + "/fd";
    const auto reading = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(fds, error))
            if (std::filesystem::read_symlink(entry.path(), error) == std::filesystem::path(big))
                return true;
        return false;
    };
    ASSERT_TRUE(test::WaitWhileRunning(m_process, reading, 10000)) << Unsignalled();
    Signal(SIGTERM);
    const test::CliResult result = test::FinishCliProcess(m_process);

    EXPECT_EQ(result.exitCode, 143) << result.err;
    EXPECT_EQ(result.err, "Stopped: the file was not hashed; its MD5 file is as it was.\n");
    EXPECT_EQ(ReadFile(m_dir / "big.md5"), "older");
    EXPECT_EQ(test::ListNames(m_dir.Path()),
              (std::vector<std::string>{"big.md5", "big.ts", "media", "schedule"}))
        << "a temporary file was left";
}

// The dry run counts a day at a time and stops between two, saying so; it prints no table.
TEST_F(StopSignalTest, InterruptedDryRunPrintsNoTableAndExitsWith130)
{
    // Eight thousand years: far longer than the test waits.
    Start({"generate", "--dry-run", "--schedule", Path("schedule"), "--period", "10", "--spot", "10",
           "--time-zone", "+03:00", "--first", "2000-01-01", "--last", "9999-12-30", Path("media/a.ts"),
           Path("media/b.ts")});
    ASSERT_TRUE(test::WaitWhileRunning(
        m_process, [&] { return Catches(SIGINT); }, 10000))
        << Unsignalled();
    Signal(SIGINT);
    const test::CliResult result = test::FinishCliProcess(m_process);

    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.err, "Stopped before the last day was counted: no table is printed.\n");
    EXPECT_EQ(result.out, "");
}

// report stops within the files in hand, not after its last: the problems of the files checked,
// a word of how far it got, and no table that would pass for the table of them all.
TEST_F(StopSignalTest, InterruptedReportPrintsNoTableAndExitsWith130)
{
    // Sparse: no disk, but each one is read and hashed whole before it is found wanting.
    QStringList arguments = {"report"};
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i) {
        const std::string file = m_dir.Write("days/" + std::to_string(i) + ".sch", "");
        std::filesystem::resize_file(file, std::uintmax_t{32} << 20);
        arguments << QString::fromStdString(file);
    }
    Start(arguments);
    // Stopped once the program reads schedules, so well after it could catch the signal.
    const std::string fds = "/proc/" + std::to_string(m_process.processId()) + "/fd";
    const auto reading = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(fds, error))
            if (std::filesystem::read_symlink(entry.path(), error).string().ends_with(".sch"))
                return true;
        return false;
    };
    ASSERT_TRUE(test::WaitWhileRunning(m_process, reading, 10000)) << Unsignalled();
    Signal(SIGINT);
    const test::CliResult result = test::FinishCliProcess(m_process);

    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.out, "") << "a table of some of the files";
    const std::string last = result.err.substr(result.err.rfind('\n', result.err.size() - 2) + 1);
    ASSERT_TRUE(last.starts_with("Stopped after ")) << result.err;
    EXPECT_TRUE(last.ends_with(" of 200 schedule files: no table is printed.\n")) << last;
    const int checked = std::stoi(last.substr(std::string("Stopped after ").size()));
    EXPECT_LT(checked, kFiles);
    // Each file checked has its problems there, and no file after them.
    for (int i = 0; i < kFiles; ++i) {
        const bool named = result.err.find("/days/" + std::to_string(i) + ".sch:") != std::string::npos;
        EXPECT_EQ(named, i < checked) << i;
    }
}
#endif

}  // namespace
}  // namespace quorlin
