#pragma once

#include "common/FileSystem.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <ostream>

namespace quorlin {

// What every command of quorlin-cli shares: its parser, its synopsis, the way it reports a
// usage error, and the file system it works on.
class CommandContext {
public:
    CommandContext(QString command, QString synopsis, std::ostream& out, std::ostream& err,
                   FileSystem& fileSystem);

    QCommandLineParser& Parser() { return m_parser; }
    std::ostream& Out() { return m_out; }
    std::ostream& Err() { return m_err; }
    FileSystem& Files() { return m_fileSystem; }

    // Parses the command's arguments (the command itself first). False when the command must end
    // at once, with its exit status in exitStatus: after the help, or after a usage error.
    bool Parse(const QStringList& arguments, int& exitStatus);

    // The positional arguments after Parse, with wildcards expanded on Windows, where no shell has
    // done it (see WildcardArguments.h), and each path written with backslashes there. A pattern
    // that matches nothing is said on standard error ("No file matches '...'") and left out. For
    // commands whose arguments are files.
    QStringList FileArguments();
    // Whether FileArguments left out a pattern that matched nothing: the command then has not
    // done all it was asked (exit status 1), and with no file left it has nothing to do.
    bool UnmatchedPatterns() const { return m_unmatchedPatterns; }

    // Names the problem, shows the synopsis and gives the usage-error status.
    int UsageError(const QString& problem);
    // The exit status of a command left with no file by FileArguments: that of a pattern that
    // matched nothing, which was said, else the usage error that names the problem.
    int NoFilesError(const QString& problem);

    // Prints a report's table on standard output, as CSV or aligned for a terminal, at once.
    template<typename Report> void PrintTable(const Report& table, bool csv)
    {
        m_out << (csv ? table.Csv() : table.Text()) << std::flush;
    }

private:
    QString m_command;
    QString m_synopsis;
    QCommandLineParser m_parser;
    std::ostream& m_out;
    std::ostream& m_err;
    FileSystem& m_fileSystem;
    bool m_unmatchedPatterns = false;
};

}  // namespace quorlin
