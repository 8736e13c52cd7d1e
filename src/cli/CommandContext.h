#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <iosfwd>

namespace quorlin {

// What every command of quorlin-cli shares: its parser, its synopsis and the way it reports a
// usage error.
class CommandContext {
public:
    CommandContext(QString command, QString synopsis, std::ostream& out, std::ostream& err);

    QCommandLineParser& Parser() { return m_parser; }
    std::ostream& Out() { return m_out; }
    std::ostream& Err() { return m_err; }

    // Parses the command's arguments (the command itself first). False when the command must end
    // at once, with its exit status in exitStatus: after the help, or after a usage error.
    bool Parse(const QStringList& arguments, int& exitStatus);

    // Names the problem, shows the synopsis and gives the usage-error status.
    int UsageError(const QString& problem);

private:
    QString m_command;
    QString m_synopsis;
    QCommandLineParser m_parser;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace quorlin
