/*
 * Picks the command named by the first argument, runs it and returns the program's exit status.
 * Help and version are answered first, without building a context. Otherwise a context is made for
 * the one command, which parses its own options from the remaining arguments, and its status may
 * be raised afterwards if a file pattern matched nothing.
 */
#include "cli/CommandLine.h"

#include "cli/CommandContext.h"

#include <QCoreApplication>

#include <ostream>

namespace quorlin {
namespace {

// Each synopsis stands here and again where RunCommandLine builds the command's context, so a
// changed option must be changed in both. The literals join into one string, whose ending depends
// on the platform.
constexpr const char* kOverview =
    "Usage: quorlin-cli COMMAND [options] ARGUMENTS...\n"
    "\n"
    "Runs Quorlin's jobs without a window, on the settings stored by the desktop program, which\n"
    "it never changes. Messages that the desktop program shows in a box go to standard error.\n"
    "\n"
    "Commands:\n"
    "  generate [options] [MEDIA_FILE...]  add the media files to an ad list as \"Add...\" does\n"
    "                                      (none: take the desktop program's kept ad list),\n"
    "                                      then write the schedules as \"Generate\" does\n"
    "  md5 FILE...                         write the MD5 companion of each file\n"
    "  check-ftp [--ip A.B.C.D] FOLDER     check the FTP root FOLDER of the ad insertion system\n"
    "  report [--csv] [--inventory] [--spot-budget SECONDS] [--rules FILE] SCHEDULE.sch...\n"
    "                                      check schedule files and print each ad's airtime\n"
    "                                      (or how full each hour is)\n"
    "\n"
    "  quorlin-cli COMMAND --help          the options of a command and their defaults\n"
    "  quorlin-cli --version               the version\n"
    "\n"
    "Exit status: 0 when the job completed without a message, 1 when anything was refused,\n"
#ifdef _WIN32
    // Windows sends a console program no SIGTERM: Ctrl+C is how it is stopped there.
    "skipped or failed (or the FTP check found a problem, or standard output could not be\n"
    "written), 2 for a wrong command line, 130 when Ctrl+C stopped it (at a point where every\n"
    "file is whole).\n";
#else
    "skipped or failed (or the FTP check found a problem, or standard output could not be\n"
    "written), 2 for a wrong command line, 130 or 143 when SIGINT or SIGTERM stopped it (at a\n"
    "point where every file is whole).\n";
#endif

}  // namespace

int RunCommandLine(const QStringList& arguments, const SettingsStore& store, FileSystem& fileSystem,
                   std::ostream& out, std::ostream& err)
{
    // A pattern that matched no file is a file the command could not do.
    const auto finished = [](const CommandContext& context, int status) {
        // Only success is raised: if one of two patterns matched and its file went well, 0 becomes
        // 1. A status of 1, 2 or a signal's number is kept as it is.
        return status == kExitOk && context.UnmatchedPatterns() ? kExitProblem : status;
    };
    // value() gives an empty string when the argument is absent, so a bare "quorlin-cli" passes
    // the comparisons below and ends at "no command given".
    const QString first = arguments.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        out << kOverview;
        return kExitOk;
    }
    if (first == QLatin1String("--version")) {
        out << "quorlin-cli " << QCoreApplication::applicationVersion().toStdString() << std::endl;
        return kExitOk;
    }
    // The command's parser sees "quorlin-cli COMMAND" as the program and the rest as its own.
    QStringList rest = arguments.mid(2);
    // For "quorlin-cli md5 a.mpg" the list becomes "quorlin-cli md5", "a.mpg". The parser skips
    // its first entry as the program's name, so without this the first real argument would be
    // lost.
    rest.prepend(arguments.value(0) + QLatin1Char(' ') + first);
    if (first == QLatin1String("generate")) {
        CommandContext context(first, QStringLiteral("generate [options] [MEDIA_FILE...]"), out, err,
                               fileSystem);
        // The context goes by reference and the command runs before the body of finished, which
        // therefore sees the flag the command left.
        return finished(context, RunGenerateCommand(context, rest, store));
    }
    if (first == QLatin1String("md5")) {
        CommandContext context(first, QStringLiteral("md5 FILE..."), out, err, fileSystem);
        return finished(context, RunMd5Command(context, rest));
    }
    if (first == QLatin1String("check-ftp")) {
        CommandContext context(first, QStringLiteral("check-ftp [--ip A.B.C.D] FOLDER"), out, err,
                               fileSystem);
        // Returned without finished: this command takes a folder and does not call FileArguments,
        // so no pattern can be left unmatched.
        return RunCheckFtpCommand(context, rest, store);
    }
    if (first == QLatin1String("report")) {
        CommandContext context(
            first,
            QStringLiteral(
                "report [--csv] [--inventory] [--spot-budget SECONDS] [--rules FILE] SCHEDULE.sch..."),
            out, err, fileSystem);
        return finished(context, RunReportCommand(context, rest));
    }
    // The same text as for --help, but on standard error and with status 2, so a script reading
    // standard output gets nothing from a mistyped command.
    err << "quorlin-cli: "
        << (first.isEmpty() ? std::string("no command given")
                            : "unknown command '" + first.toStdString() + "'")
        << "\n\n"
        << kOverview;
    return kExitUsage;
}

}  // namespace quorlin
