#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <string>

#ifdef _WIN32
#include <QFileInfo>

#include <iostream>
#endif

namespace quorlin::test {

struct CliResult {
    // The status the program exited with; -1 when it did not start, crashed or did not end, which
    // FinishCliProcess has then reported as a failure of the test.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline constexpr int kCliWaitMilliseconds = 60000;

// What every run of the built quorlin-cli gets, as a user's would be: started in `folder`, with its
// own settings store and home there, and Moscow's time zone.
inline void PrepareCliProcess(QProcess& process, const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Moscow"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("HOME"), folder);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
}

// Starts the program. Under Wine, CreateProcess now and then fails while other programs start
// and run beside it ("Process failed to start: Internal error.", about once in four thousand
// starts with the Windows leg's suites side by side): the new process ended inside Wine's own
// start-up, before any of the program ran. Such a start is made again, a few times, and said; any
// other failure to start, and a start that fails every time, is the test's failure.
inline void StartCliProcess(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.start(program, arguments);
#ifdef _WIN32
    for (int attempt = 1; attempt < 4 && process.state() == QProcess::NotRunning &&
         process.error() == QProcess::FailedToStart && QFileInfo::exists(program);
         ++attempt) {
        std::cerr << "note: " << program.toStdString() << " did not start ("
                  << process.errorString().toStdString() << "); starting it again\n";
        process.start(program, arguments);
    }
#endif
}

// Why a run gave no exit status, in the words of the test's failure.
inline std::string DescribeLostProcess(const QProcess& process, const char* what)
{
    return process.program().toStdString() + " " + what + ": " + process.errorString().toStdString() +
        " (QProcess::ProcessError " + std::to_string(static_cast<int>(process.error())) + ")";
}

// Waits for the program to end and takes what it wrote. Qt leaves exitCode() at 0 for a program
// still running when the wait gives up, and at whatever it held for one that never started; so
// those, and a crash, are failures of the test here, never a status a test could compare.
inline CliResult FinishCliProcess(QProcess& process, int waitMilliseconds = kCliWaitMilliseconds)
{
    CliResult result;
    if (!process.waitForFinished(waitMilliseconds)) {
        if (process.state() == QProcess::NotRunning) {
            ADD_FAILURE() << DescribeLostProcess(process, "did not start");
        } else {
            ADD_FAILURE() << DescribeLostProcess(process, "did not finish") << " after " << waitMilliseconds
                          << " ms";
            // Not left to write into a folder the test is about to remove.
            process.kill();
            process.waitForFinished(kCliWaitMilliseconds);
        }
    } else if (process.exitStatus() == QProcess::CrashExit) {
        ADD_FAILURE() << DescribeLostProcess(process, "crashed");
    } else {
        result.exitCode = process.exitCode();
    }
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

// Polls `condition` while the program runs: true once it holds; false when the program ended
// first (so a test fails at once, not at the end of the wait) or after `waitMilliseconds`.
inline bool WaitWhileRunning(QProcess& process, const std::function<bool()>& condition,
                             int waitMilliseconds = 30000)
{
    for (int waited = 0; waited < waitMilliseconds; waited += 10) {
        if (condition())
            return true;
        if (process.state() == QProcess::NotRunning || process.waitForFinished(10))
            return condition();
    }
    return condition();
}

// command: how to start the program, when not the built one directly (as another user, say).
inline CliResult RunCli(const QString& folder, const QStringList& arguments, const QStringList& command = {})
{
    QProcess process;
    PrepareCliProcess(process, folder);
    if (command.isEmpty())
        StartCliProcess(process, QStringLiteral(QUORLIN_CLI_PATH), arguments);
    else
        StartCliProcess(process, command.front(), command.mid(1) << arguments);
    return FinishCliProcess(process);
}

}  // namespace quorlin::test
