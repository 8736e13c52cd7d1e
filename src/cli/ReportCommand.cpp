// quorlin-cli report.
#include "airtime/AirtimeReport.h"
#include "airtime/InventoryReport.h"
#include "campaign/CampaignRulesFile.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/RawArguments.h"
#include "schedulecheck/CampaignRulesCheck.h"
#include "schedulecheck/ScheduleChecker.h"

#include <limits>
#include <ostream>

namespace quorlin {
namespace {

// With 3 of 10 files checked it reads "Stopped after 3 of 10 schedule files: no table is printed."
std::string StoppedMessage(std::size_t checked, std::size_t files)
{
    return "Stopped after " + std::to_string(checked) + " of " + std::to_string(files) +
        " schedule files: no table is printed.";
}

}  // namespace

// Sets up the options, parses, and rejects bad usage before any schedule is opened. CheckFiles
// then reads the schedules and hands each day to the callback, which fills one of the two tables,
// while problems from every check gather in a single report. The problems are printed first, then
// the table, and the exit status depends on whether the report is empty.
int RunReportCommand(CommandContext& context, const QStringList& arguments)
{
    QCommandLineParser& parser = context.Parser();
    parser.setApplicationDescription(QStringLiteral(
        "Checks schedule files against what Quorlin writes (well-formed XML, the attributes and\n"
        "counters, avails in time order within the day, spots of a second or more that end by the\n"
        "next avail's start, the spot budget, the date in the file name, the MD5 companion, that\n"
        "consecutive days of a zone meet without a gap or an overlap, and that each ad's spots have\n"
        "one length) and prints how often and how long each ad airs, per day and in total, and how\n"
        "full the avails are, or with --inventory how full each clock hour of each day is. Problems\n"
        "go to standard error, one per line as FILE:LINE: MESSAGE; the table goes to standard\n"
        "output. The budget of the avails is not written in a schedule: without --spot-budget the\n"
        "table takes the fullest avail's seconds for it, and no avail is checked against a budget.\n"
        "SIGINT or SIGTERM stops it within the files in hand (exit status 130 or 143): the problems\n"
        "of the files checked are printed, the table is not."));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("The table as CSV with a header row."));
    const QCommandLineOption inventory(
        QStringLiteral("inventory"),
        QStringLiteral("Print the fill of every clock hour instead of the airtime: the seconds offered, "
                       "filled and unfilled per date and hour."));
    // The last argument names a value, so this option and --rules each take one, while --csv and
    // --inventory are plain switches.
    const QCommandLineOption spotBudget(
        QStringLiteral("spot-budget"),
        QStringLiteral("The spot budget the schedules were written with; an avail that "
                       "holds more is a problem."),
        QStringLiteral("seconds"));
    const QCommandLineOption rulesFile(
        QStringLiteral("rules"),
        QStringLiteral(
            "Campaign rules (a media.rules file): also report every spot that breaks its ad's rules."),
        QStringLiteral("file"));
    parser.addOptions({csv, inventory, spotBudget, rulesFile});
    parser.addPositionalArgument(QStringLiteral("SCHEDULE"), QStringLiteral("Schedule files (.sch)."),
                                 QStringLiteral("SCHEDULE.sch..."));
    // When Parse returns false the command ends here, with whatever status Parse left.
    if (int status = 0; !context.Parse(arguments, status))
        return status;
    const QStringList files = context.FileArguments();
    if (files.isEmpty())
        return context.NoFilesError(QStringLiteral("no schedule file given"));
    // Stays empty without the option, which is different from --spot-budget 0: zero is accepted as
    // a real budget.
    std::optional<std::int64_t> budget;
    if (parser.isSet(spotBudget)) {
        // No larger than a spot budget Quorlin writes with: a larger one would overflow the
        // table's sums.
        bool ok = false;
        budget = parser.value(spotBudget).toLongLong(&ok);
        // The ok flag has to be tested as well as the range, because toLongLong gives 0 for text
        // such as "abc", and 0 is within the range. The largest value accepted is 2147483647.
        if (!ok || *budget < 0 || *budget > std::numeric_limits<std::int32_t>::max())
            return context.UsageError(QStringLiteral("--spot-budget must be a whole number of seconds"));
    }

    CampaignRules rules;
    // Without --rules the rules stay empty, and the airtime table is then given a null pointer
    // instead of them.
    if (parser.isSet(rulesFile)) {
        ConsoleHost messages(context.Out(), context.Err());
        // Rules that fail to load end the command before any schedule is checked, so no report
        // appears that silently left them out.
        if (!LoadCampaignRules(ArgumentBytes(parser.value(rulesFile)), RulesFile::Required, rules, messages,
                               context.Files()))
            return kExitProblem;
    }

    ScheduleChecker checker(context.Files());
    // Set before CheckFiles, which does the checking the budget is for.
    checker.SetSpotBudget(budget);
    ScheduleCheckReport report;
    Airtime airtime;
    Inventory hours;
    const bool byHour = parser.isSet(inventory);
    // Counts the days handed to the callback, not the files checked; the two are used for
    // different decisions below.
    std::size_t daysRead = 0;
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& file : files)
        paths.push_back(ArgumentBytes(file));
    // The checker gives each day's budget, inferred already where none is set. SIGINT or SIGTERM
    // stops it within the files in hand (ConsoleHost).
    ConsoleHost host(context.Out(), context.Err());
    // The callback captures the locals by reference and adds to the same report that CheckFiles is
    // given. The returned count falls short of paths.size() when the run was stopped.
    const std::size_t checked = checker.CheckFiles(
        paths, report,
        [&](const std::string& path, const ScheduleDocument& document,
            std::optional<std::int64_t> dayBudget) {
            // Broken rules go into the common report, so they are printed with the other problems
            // and also change the exit status.
            CheckCampaignRules(path, document, rules, report);
            // Only the table that will be printed is filled; the other stays empty.
            if (byHour)
                hours.AddDay(document, dayBudget);
            else
                airtime.AddDay(document, dayBudget, rules.Empty() ? nullptr : &rules);
            ++daysRead;
        },
        host);
    // These two checks compare files with one another, so they come after CheckFiles has gone
    // through them, and before the loop that prints the report. After a stop they still run, on
    // what was checked.
    checker.CheckDays(report);
    checker.CheckAdLengths(report);
    for (const ScheduleProblem& problem : report.Problems())
        context.Err() << problem.Text() << '\n';
    // The table of some of the files would pass for the table of them all.
    if (checked < paths.size()) {
        context.Err() << StoppedMessage(checked, paths.size()) << std::endl;
        // After a stop signal, main replaces this status with 130 or 143.
        return kExitProblem;
    }
    // Sends the problems out before the table is written, so that they are not left in the buffer
    // behind it.
    context.Err().flush();
    // Of files none of which could be read there is no airtime to show, not a table of zeros.
    if (daysRead > 0 && byHour)
        context.PrintTable(InventoryReport(hours), parser.isSet(csv));
    else if (daysRead > 0)
        context.PrintTable(AirtimeReport(airtime), parser.isSet(csv));
    // The table is printed even when there are problems, so a caller has to look at the status,
    // not at the presence of a table, to know whether the schedules passed.
    return report.Empty() ? kExitOk : kExitProblem;
}

}  // namespace quorlin
