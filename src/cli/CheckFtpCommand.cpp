/*
 * Checks one FTP root folder against the ad system's address and turns the outcome into an exit
 * status. The stored settings supply the default address and the stored credentials go to the
 * check, which builds the whole report before it is printed. A wrong command line ends the run
 * before the folder is looked at.
 */
#include "app/SettingsStore.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/RawArguments.h"
#include "common/DisplayText.h"
#include "common/PathRules.h"
#include "ftpcheck/FtpFolderCheck.h"

#include <ostream>

namespace quorlin {

int RunCheckFtpCommand(CommandContext& context, const QStringList& arguments, const SettingsStore& store)
{
    // Loaded before the options are declared, because the help text of --ip quotes the stored
    // address.
    const ScheduleSettings settings = store.LoadSettings();
    QCommandLineParser& parser = context.Parser();
    parser.setApplicationDescription(
        QStringLiteral("Checks the FTP root of the ad insertion system: spl_0001_conf.xml, the folders\n"
                       "cfg_srv, logs_tech, logs_ad, schedule and files, and the program configurations in\n"
                       "cfg_srv, whose FTP URLs must name the system's address. Prints the report."));
    const QCommandLineOption ip(
        QStringLiteral("ip"),
        QStringLiteral("The ad insertion system's IPv4 address. Default: the stored one (%1).")
            .arg(QString::fromStdString(EscapedForDisplay(settings.IP))),  // stored: it may hold anything
        QStringLiteral("A.B.C.D"));
    parser.addOption(ip);
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The FTP root folder."));
    if (int status = 0; !context.Parse(arguments, status))
        return status;

    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return context.UsageError(folders.isEmpty() ? QStringLiteral("no folder given")
                                                    : QStringLiteral("give one folder only"));
    Ipv4Address address;
    if (parser.isSet(ip)) {
        const std::string text = parser.value(ip).toStdString();
        // A typed address is tested before it is read, so a mistyped one ends with the usage
        // status.
        if (!IsDottedAddress(text))
            return context.UsageError(QStringLiteral("--ip must be an IPv4 address such as 192.168.1.10"));
        address = ReadDottedAddress(text);
    } else {
        address = ReadDottedAddress(settings.IP);  // as the check dialog reads it
    }

    std::string root = ArgumentBytes(folders.front());
    // The root is passed on ending in a separator: with '/' as separator, "/srv/ftp" becomes
    // "/srv/ftp/" and "/srv/ftp/" stays. An empty argument stays empty, since a lone separator
    // would name another folder.
    if (!root.empty() && !IsPathSeparator(root.back()))
        root += kNativeSeparator;
    const FtpCheckReport report = CheckFtpFolder(root, address, store.LoadFtpCredentials(), context.Files());
    context.Out() << report.text;
    if (!report.text.ends_with('\n'))
        context.Out() << '\n';
    context.Out().flush();
    // The report goes to standard output either way; only the status tells a script that a problem
    // was found.
    return report.error ? kExitProblem : kExitOk;
}

}  // namespace quorlin
