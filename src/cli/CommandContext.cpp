/*
 * Gives a command its argument parsing, its help and its usage errors, writing to the streams it
 * was built with. A command adds its options to the parser, calls Parse, and only then asks for
 * its file arguments. FileArguments records whether a pattern matched nothing, and NoFilesError
 * relies on that record, so it must come after.
 */
#include "cli/CommandContext.h"

#include "cli/CommandLine.h"
#include "cli/RawArguments.h"
#include "cli/WildcardArguments.h"

#include <QDir>

#include <ostream>

namespace quorlin {

CommandContext::CommandContext(QString command, QString synopsis, std::ostream& out, std::ostream& err,
                               FileSystem& fileSystem)
    : m_command(std::move(command)), m_synopsis(std::move(synopsis)), m_out(out), m_err(err),
      m_fileSystem(fileSystem)
{
    // With this mode "-ip" is read as "--ip", not as the two short options -i and -p.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt's own help option would also offer --help-all with the toolkit's options.
    m_parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                          QStringLiteral("Shows this help.")));
}

bool CommandContext::Parse(const QStringList& arguments, int& exitStatus)
{
    // Qt's parse() only returns false on a bad option, where process() would end the program
    // itself; the caller keeps control of the exit status.
    if (!m_parser.parse(arguments)) {
        exitStatus = UsageError(m_parser.errorText());
        return false;
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        // Section 1 onwards drops the first line of Qt's help, its own usage line, which the
        // synopsis replaces.
        m_out << "Usage: quorlin-cli " << m_synopsis.toStdString() << "\n"
              << m_parser.helpText().section(QLatin1Char('\n'), 1).toStdString();
        exitStatus = kExitOk;
        return false;
    }
    return true;
}

QStringList CommandContext::FileArguments()
{
#ifdef _WIN32
    QStringList typed;
    for (const QString& argument : m_parser.positionalArguments())
        typed.append(QDir::toNativeSeparators(argument));
    const ExpandedArguments expanded = ExpandWildcards(typed, m_fileSystem);
    for (const QString& pattern : expanded.unmatched)
        m_err << "No file matches '" << ArgumentBytes(pattern) << "'" << std::endl;
    m_unmatchedPatterns = !expanded.unmatched.isEmpty();
    return expanded.files;
#else
    return m_parser.positionalArguments();  // the shell has expanded them
#endif
}

int CommandContext::UsageError(const QString& problem)
{
    m_err << "quorlin-cli " << m_command.toStdString() << ": " << problem.toStdString() << "\n"
          << "Usage: quorlin-cli " << m_synopsis.toStdString() << "\n"
          << "Try 'quorlin-cli " << m_command.toStdString() << " --help' for more." << std::endl;
    return kExitUsage;
}

int CommandContext::NoFilesError(const QString& problem)
{
    // A pattern without a match was already reported, so it gives 1 with no further message; no
    // argument at all gives the usage error and 2.
    return m_unmatchedPatterns ? kExitProblem : UsageError(problem);
}

}  // namespace quorlin
