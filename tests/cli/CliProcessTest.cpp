// The support that runs quorlin-cli for the tests: a run that gave no exit status fails the test
// that made it, whatever that test then compares.
#include "cli/CliProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QProcess>

namespace quorlin {
namespace {

TEST(CliProcessTest, ARunWithoutAnExitStatusIsAFailureNamedForWhatHappened)
{
    const test::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    // A thousand years at a one-minute period: minutes of work, far longer than any wait below, and
    // a dry run writes no file.
    const QStringList longRun{"generate",
                              "--dry-run",
                              "--schedule",
                              QString::fromStdString(dir / "x.sch"),
                              "--period",
                              "60",
                              "--spot",
                              "10",
                              "--first",
                              "2000-01-01",
                              "--last",
                              "2999-12-31",
                              QString::fromStdString(dir.Write("media/a.ts", "a"))};
    dir.Write("media/media.duration", "a.ts\t20\n");
    struct Case {
        const char* name;
        QString program;
        bool killed;  // ended by the test before the wait
        int waitMilliseconds;
        const char* reported;
    };
    const QString cli = QStringLiteral(QUORLIN_CLI_PATH);
    for (const Case& c : {
             // Qt keeps exitCode() as it was: 0 for a new QProcess.
             Case{"a program that is not there", QString::fromStdString(dir / "no-such-program"), false,
                  test::kCliWaitMilliseconds, "did not start"},
             // Qt says NormalExit with status 0 while it still runs.
             Case{"a run longer than the wait", cli, false, 100, "did not finish"},
             Case{"a run killed", cli, true, test::kCliWaitMilliseconds, "crashed"},
         }) {
        SCOPED_TRACE(c.name);
        QProcess process;
        test::PrepareCliProcess(process, folder);
        process.start(c.program, longRun);
        if (c.killed) {
            ASSERT_TRUE(process.waitForStarted());
            process.kill();
        }
        test::CliResult result;
        EXPECT_NONFATAL_FAILURE(result = test::FinishCliProcess(process, c.waitMilliseconds), c.reported);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_EQ(process.state(), QProcess::NotRunning);  // nothing left at work in the folder
    }
}

}  // namespace
}  // namespace quorlin
