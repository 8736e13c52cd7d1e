// quorlin-cli stopped by SIGINT or SIGTERM: it stops as the window's Cancel does, leaving every file
// whole or as it was, says how far it got and exits as a shell reports that signal.
#include "cli/CliProcess.h"
#include "support/Md5sum.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>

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
        m_dir.Write("media/media.duration", "a.ts\t20\nb.ts\t30\n");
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
    QString Path(const std::string& name) const { return QString::fromStdString(m_dir / name); }

    TempDir m_dir;
    QProcess m_process;
};

TEST_F(StopSignalTest, InterruptedGenerateLeavesWholePairsAndExitsWith130)
{
    // Three years at a ten-second period: far longer than the test waits.
    Start({"generate", "--schedule", Path("schedule"), "--period", "10", "--spot", "60", "--time-zone",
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
#endif

}  // namespace
}  // namespace quorlin
