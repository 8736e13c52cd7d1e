/*
 * Gathers what the generate command falls back on and declares its options with help that quotes
 * those values. LoadDefaults runs first, since DeclareOptions reads its result for the help texts;
 * ParseArguments then queries the parser with the returned options and takes the same defaults for
 * those left out. The help only describes a default and does not apply it, so a changed default
 * has to be changed in both places.
 */
#include "cli/GenerateOptions.h"

#include "app/QtConversion.h"
#include "app/SettingsStore.h"
#include "campaign/CampaignRules.h"
#include "cli/StopSignals.h"
#include "common/DisplayText.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/TimeZoneTable.h"

namespace quorlin {
namespace {

// Windows sends a console program no SIGTERM: Ctrl+C is how it is stopped there.
#ifdef _WIN32
constexpr const char* kStopsBetweenDays = "Ctrl+C stops it between days (exit status 130).";
#else
// The statuses follow the shell's convention of 128 plus the signal number: SIGINT is 2, giving
// 130, and SIGTERM is 15, giving 143.
constexpr const char* kStopsBetweenDays = "SIGINT or SIGTERM stop it between days (exit status 130 or 143).";
#endif

}  // namespace

std::optional<GenerateDefaults> LoadDefaults(const SettingsStore& store)
{
    // The callable answers true once a stop signal has been noted. An empty optional ends the
    // command with kExitProblem, whereas a list without paths is a normal result: the command goes
    // on, and needs media files on its command line.
    std::optional<StoredAdList> adList = store.LoadAdList([] { return StopSignal() != 0; });
    if (!adList)
        return std::nullopt;
    // The values go in by position, so they must keep the member order of GenerateDefaults. The
    // local date is read once here: the help and the default first date agree even when midnight
    // passes in between.
    GenerateDefaults defaults{store.LoadSettings(), ToLocalDateTime(CurrentInstant()).date,
                              std::move(*adList)};
    // Both adjustments come before the defaults are returned, so that the help quotes the same
    // settings ParseArguments falls back on.
    RaiseToMinimumSeconds(defaults.settings);
    ChooseDefaultTimeZone(defaults.settings);
    return defaults;
}

// Must be called before the arguments are parsed, as QCommandLineParser refuses an option it has
// not been told of.
GenerateOptions DeclareOptions(QCommandLineParser& parser, const GenerateDefaults& defaults)
{
    const ScheduleSettings& settings = defaults.settings;
    // The stored row is checked before its label is looked up, because it may lie outside the
    // list. The help then says "none", but the index itself stays as stored: without --time-zone
    // it goes into the request, and the run refuses it.
    const QString storedZoneRow = IsTimeZoneListRow(settings.TimeOffsetIndex)
        ? ToQString(TimeZoneListLabel(settings.TimeOffsetIndex))
        : QStringLiteral("none");

    // The outer parentheses make .arg work on the joined text; without them it would apply to the
    // stop sentence alone, and the %1 would stay in the help. The inner text is filled first: 12
    // kept paths give "12 files".
    parser.setApplicationDescription(
        (QStringLiteral(
             "Adds the media files to an ad list, in the order given, as \"Add...\" does (durations\n"
             "from media.duration in each file's folder, MD5 companions), then writes one\n"
             "schedule and its companion per day as \"Generate\" does. Prints the path of each\n"
             "schedule written, then \"All done !!!\".\n"
             "Without media files it takes the ad list the desktop program kept (%1), its files\n"
             "checked as \"Add...\" would check them and not hashed again, starting with its\n"
             "selected row. ") +
         QString::fromLatin1(kStopsBetweenDays))
            .arg(defaults.adList.paths.empty()
                     ? QStringLiteral("none kept")
                     : QStringLiteral("%1 files").arg(defaults.adList.paths.size())));
    // The members are filled by position and share one type, so two swapped entries would still
    // compile and tie a name to the wrong member. A value name, the third argument, is what makes
    // an option take a value; those without one are plain switches. In the revision text one .arg
    // fills both places of %1, so the lowest number is also quoted as the default, while
    // ParseArguments leaves request.revision untouched when the option is absent.
    GenerateOptions options{
        QCommandLineOption(
            QStringLiteral("schedule"),
            QStringLiteral("The schedule folder, or a path in it. Default: the stored one (%1).")
                .arg(settings.SchedulePath.empty() ? QStringLiteral("none")
                                                   : ToQString(EscapedForDisplay(settings.SchedulePath))),
            QStringLiteral("path")),
        QCommandLineOption(
            QStringLiteral("zone-id"),
            QStringLiteral("Zone ID, four hexadecimal digits. Default: %1.")
                .arg(ToQString(EscapedForDisplay(settings.ZoneID))),  // stored: it may hold anything
            QStringLiteral("id")),
        QCommandLineOption(
            QStringLiteral("period"),
            QStringLiteral("Seconds between avails, at least 10. Default: %1.").arg(settings.Period),
            QStringLiteral("seconds")),
        QCommandLineOption(
            QStringLiteral("spot"),
            QStringLiteral("Seconds of spots an avail may hold, at least 10 and at most the period. "
                           "Default: %1.")
                .arg(settings.SpotDuration),
            QStringLiteral("seconds")),
        QCommandLineOption(QStringLiteral("day-offset"),
                           QStringLiteral("Hour at which each broadcast day begins, %1 to %2. Default: %3.")
                               .arg(kFirstDayOffset)
                               .arg(kLastDayOffset)
                               .arg(settings.DayOffset),
                           QStringLiteral("hours")),
        QCommandLineOption(QStringLiteral("time-zone"),
                           QStringLiteral("Suffix of every date-time, a row of the time-zone list such as "
                                          "Z or +03:00, or local: the clock's own offset at each "
                                          "date-time (+02:00 in summer, +01:00 in winter in Berlin). "
                                          "Default: %1.")
                               .arg(storedZoneRow),
                           QStringLiteral("label")),
        QCommandLineOption(QStringLiteral("revision"),
                           QStringLiteral("Revision number in the file names, %1 to %2. Default: %1.")
                               .arg(kFirstRevision)
                               .arg(kLastRevision),
                           QStringLiteral("n")),
        QCommandLineOption(QStringLiteral("first"),
                           QStringLiteral("First broadcast date. Default: today (%1).")
                               .arg(QString::fromStdString(DateText(defaults.today))),
                           QStringLiteral("yyyy-mm-dd")),
        QCommandLineOption(QStringLiteral("last"),
                           QStringLiteral("Last broadcast date, included. Default: the first date."),
                           QStringLiteral("yyyy-mm-dd")),
        QCommandLineOption(QStringLiteral("start-index"),
                           QStringLiteral("The ad the first avail starts with, counted from 0. "
                                          "Default: the first, or the kept list's selected row."),
                           QStringLiteral("n")),
        QCommandLineOption(QStringLiteral("dry-run"),
                           QStringLiteral("Write nothing, not even media companions; print the airtime of "
                                          "each ad per day and in total instead, and name the ads that "
                                          "never play.")),
        QCommandLineOption(QStringLiteral("csv"),
                           QStringLiteral("With --dry-run: the table as CSV with a header row.")),
        QCommandLineOption(QStringLiteral("inventory"),
                           QStringLiteral("With --dry-run: print the fill of every clock hour instead, the "
                                          "seconds offered, filled and unfilled per date and hour.")),
        QCommandLineOption(QStringLiteral("rules"),
                           QStringLiteral("One file of campaign rules for all the ads: when each may play. "
                                          "Default: the %1 in each ad's own folder (beside media.duration), "
                                          "where there is one.")
                               .arg(ToQString(kCampaignRulesFileName)),
                           QStringLiteral("file")),
        QCommandLineOption(QStringLiteral("no-rules"),
                           QStringLiteral("Read no campaign rules: every ad may play in every avail.")),
        QCommandLineOption(QStringLiteral("verbose"),
                           QStringLiteral("Once the run went through, print on standard error what it did: "
                                          "the folder, the days, the schedules replaced, the settings and "
                                          "rules files used, and every notice.")),
    };
    // The parser keeps copies and finds an option by its name, so the returned ones still serve
    // for isSet and value. A new option needs a member, an entry above in the same position, and a
    // place in this list.
    parser.addOptions({options.schedule, options.zoneId, options.period, options.spot, options.dayOffset,
                       options.timeZone, options.revision, options.first, options.last, options.startIndex,
                       options.dryRun, options.csv, options.inventory, options.rules, options.noRules,
                       options.verbose});
    // This only feeds the help; the parser enforces no number of files. ParseArguments decides
    // whether having none is acceptable.
    parser.addPositionalArgument(QStringLiteral("MEDIA_FILE"),
                                 QStringLiteral("Media files for the ad list; none: the list the desktop "
                                                "program kept."),
                                 QStringLiteral("[MEDIA_FILE...]"));
    return options;
}

}  // namespace quorlin
