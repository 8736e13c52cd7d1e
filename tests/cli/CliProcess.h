#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace quorlin::test {

struct CliResult {
    int exitCode = -1;  // -1 when the program crashed or did not end
    std::string out;
    std::string err;
};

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

inline CliResult FinishCliProcess(QProcess& process)
{
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// command: how to start the program, when not the built one directly (as another user, say).
inline CliResult RunCli(const QString& folder, const QStringList& arguments, const QStringList& command = {})
{
    QProcess process;
    PrepareCliProcess(process, folder);
    if (command.isEmpty())
        process.start(QStringLiteral(QUORLIN_CLI_PATH), arguments);
    else
        process.start(command.front(), command.mid(1) << arguments);
    return FinishCliProcess(process);
}

}  // namespace quorlin::test
