#include "adlist/AddMediaFiles.h"
#include "adlist/RestoreAdList.h"
#include "airtime/AirtimeReport.h"
#include "airtime/RunPreview.h"
#include "airtime/UnplayedAds.h"
#include "app/QtConversion.h"
#include "app/SettingsStore.h"
#include "campaign/CampaignRulesFile.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/RawArguments.h"
#include "common/PathRules.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/NetworkName.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/TimeZoneTable.h"

#include <QDate>

#include <optional>
#include <ostream>

namespace quorlin {
namespace {

// Windows sends a console program no SIGTERM: Ctrl+C is how it is stopped there.
#ifdef _WIN32
constexpr const char* kStopsBetweenDays = "Ctrl+C stops it between days (exit status 130).";
#else
constexpr const char* kStopsBetweenDays = "SIGINT or SIGTERM stop it between days (exit status 130 or 143).";
#endif

std::optional<CalendarDate> ParseDate(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return FromQDate(date);
}

// A whole decimal number within the bounds, or nothing: a number past the bounds is refused, never
// wrapped or cut to them, and nothing may follow its digits.
std::optional<int> ParseWhole(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return static_cast<int>(value);
}

// The media files that exist, in order. The file dialog of "Add..." returns nothing else; a name
// that is not there (or names a folder) is refused with its message, before the ad list is built.
std::vector<std::string> ExistingMediaFiles(const std::vector<std::string>& paths, ConsoleHost& host,
                                            FileSystem& fileSystem)
{
    std::vector<std::string> existing;
    for (const std::string& path : paths) {
        const PathKind kind = fileSystem.KindOfPath(path);
        if (kind == PathKind::Missing)
            host.ShowMessage("Media file '" + path + "' does not exist!!!");
        else if (kind == PathKind::Folder)
            host.ShowMessage("Media file '" + path + "' is a folder!!!");
        else
            existing.push_back(path);  // whatever else is wrong with it, hashing it will tell
    }
    return existing;
}

// A path in the folder: the schedule's name takes the place of everything after the folder.
std::string PathInFolder(std::string folder)
{
    if (!folder.empty() && !IsPathSeparator(folder.back()))
        folder += kNativeSeparator;
    return folder + "any.sch";
}

// What the command starts from when an option is left out: what the desktop program would start
// with from the stored settings.
struct GenerateDefaults {
    ScheduleSettings settings;
    CalendarDate today;
    StoredAdList adList;  // the desktop program's, taken when no media file is given
};

GenerateDefaults LoadDefaults(const SettingsStore& store)
{
    GenerateDefaults defaults{store.LoadSettings(), ToLocalDateTime(CurrentInstant()).date,
                              store.LoadAdList()};
    RaiseToMinimumSeconds(defaults.settings);
    ChooseDefaultTimeZone(defaults.settings);
    return defaults;
}

// The command's options, each declared once with its help text.
struct GenerateOptions {
    QCommandLineOption schedule;
    QCommandLineOption zoneId;
    QCommandLineOption period;
    QCommandLineOption spot;
    QCommandLineOption dayOffset;
    QCommandLineOption timeZone;
    QCommandLineOption revision;
    QCommandLineOption first;
    QCommandLineOption last;
    QCommandLineOption startIndex;
    QCommandLineOption dryRun;
    QCommandLineOption rules;
    QCommandLineOption noRules;
};

// Declares the options and the positional arguments on the parser, their help naming the defaults.
GenerateOptions DeclareOptions(QCommandLineParser& parser, const GenerateDefaults& defaults)
{
    const ScheduleSettings& settings = defaults.settings;
    const QString storedZoneRow = IsTimeZoneRow(settings.TimeOffsetIndex)
        ? ToQString(TimeZoneTable[settings.TimeOffsetIndex].label)
        : QStringLiteral("none");

    parser.setApplicationDescription(
        (QStringLiteral(
             "Adds the media files to an ad list, in the order given, as \"Add...\" does (durations\n"
             "from media.duration in the first file's folder, MD5 companions), then writes one\n"
             "schedule and its companion per day as \"Generate\" does. Prints the path of each\n"
             "schedule written, then \"All done !!!\".\n"
             "Without media files it takes the ad list the desktop program kept (%1), its files\n"
             "checked as \"Add...\" would check them and not hashed again, starting with its\n"
             "selected row. ") +
         QString::fromLatin1(kStopsBetweenDays))
            .arg(defaults.adList.paths.empty()
                     ? QStringLiteral("none kept")
                     : QStringLiteral("%1 files").arg(defaults.adList.paths.size())));
    GenerateOptions options{
        QCommandLineOption(
            QStringLiteral("schedule"),
            QStringLiteral("The schedule folder, or a path in it. Default: the stored one (%1).")
                .arg(settings.SchedulePath.empty() ? QStringLiteral("none")
                                                   : ToQString(settings.SchedulePath)),
            QStringLiteral("path")),
        QCommandLineOption(
            QStringLiteral("zone-id"),
            QStringLiteral("Zone ID, four hexadecimal digits. Default: %1.").arg(ToQString(settings.ZoneID)),
            QStringLiteral("id")),
        QCommandLineOption(
            QStringLiteral("period"),
            QStringLiteral("Seconds between avails, at least 10. Default: %1.").arg(settings.Period),
            QStringLiteral("seconds")),
        QCommandLineOption(QStringLiteral("spot"),
                           QStringLiteral("Seconds of spots an avail may hold, at least 10. Default: %1.")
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
                                          "Z or +03:00. Default: %1.")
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
        QCommandLineOption(QStringLiteral("rules"),
                           QStringLiteral("The campaign rules of the ads: when each may play. Default: %1 in "
                                          "the first media file's folder (beside media.duration), when it "
                                          "is there.")
                               .arg(ToQString(kCampaignRulesFileName)),
                           QStringLiteral("file")),
        QCommandLineOption(QStringLiteral("no-rules"),
                           QStringLiteral("Read no campaign rules: every ad may play in every avail.")),
    };
    parser.addOptions({options.schedule, options.zoneId, options.period, options.spot, options.dayOffset,
                       options.timeZone, options.revision, options.first, options.last, options.startIndex,
                       options.dryRun, options.rules, options.noRules});
    parser.addPositionalArgument(QStringLiteral("MEDIA_FILE"),
                                 QStringLiteral("Media files for the ad list; none: the list the desktop "
                                                "program kept."),
                                 QStringLiteral("[MEDIA_FILE...]"));
    return options;
}

// What the command line asks for, parsed and checked, with the defaults filled in. The request
// has everything but its ads and its first path, which come from the media files and the
// schedule location once the ads are added.
struct GenerateArguments {
    std::vector<std::string> mediaFiles;  // none: the kept ad list
    StoredAdList keptList;
    std::string schedulePath;
    GenerationRequest request;
    std::optional<int> startIndex;
    bool dryRun = false;
    std::string rulesPath;  // empty: none to read
    RulesFile rulesKind = RulesFile::Optional;
};

// Parses the arguments and checks each option in turn. Nothing when the command must end at once
// (after the help or a usage error), with its exit status in exitStatus.
std::optional<GenerateArguments> ParseArguments(CommandContext& context, const QStringList& arguments,
                                                const GenerateDefaults& defaults, int& exitStatus)
{
    const ScheduleSettings& settings = defaults.settings;
    QCommandLineParser& parser = context.Parser();
    const GenerateOptions options = DeclareOptions(parser, defaults);
    const auto usageError = [&](const QString& problem) {
        exitStatus = context.UsageError(problem);
        return std::nullopt;
    };

    if (!context.Parse(arguments, exitStatus))
        return std::nullopt;

    GenerateArguments parsed;
    const QStringList mediaFiles = context.FileArguments();
    if (mediaFiles.isEmpty() && context.UnmatchedPatterns()) {
        exitStatus = kExitProblem;  // not the kept list in place of files that were meant
        return std::nullopt;
    }
    if (mediaFiles.isEmpty() && defaults.adList.paths.empty())
        return usageError(QStringLiteral("no media file given, and the desktop program kept no ad list"));
    parsed.mediaFiles = ArgumentBytes(mediaFiles);
    if (mediaFiles.isEmpty())
        parsed.keptList = defaults.adList;

    parsed.schedulePath = settings.SchedulePath;
    if (parser.isSet(options.schedule))
        parsed.schedulePath = ArgumentBytes(parser.value(options.schedule));
    if (parsed.schedulePath.empty())
        return usageError(QStringLiteral("no schedule location stored: give --schedule PATH"));
    // The system would take the path only up to the NUL, and write somewhere else.
    if (parsed.schedulePath.find('\0') != std::string::npos)
        return usageError(
            QStringLiteral("the schedule location holds a NUL character: give --schedule PATH"));
    // A folder given as such means that folder, with or without its closing separator; a path that
    // ends in a separator names a folder even when there is none, and then nothing is written.
    if (context.Files().IsFolder(parsed.schedulePath)) {
        parsed.schedulePath = PathInFolder(parsed.schedulePath);
    } else if (IsPathSeparator(parsed.schedulePath.back())) {
        context.Err() << "Schedule folder '" << parsed.schedulePath << "' does not exist!!!\n";
        exitStatus = kExitProblem;
        return std::nullopt;
    }

    GenerationRequest& request = parsed.request;
    request.zoneId =
        parser.isSet(options.zoneId) ? parser.value(options.zoneId).toStdString() : settings.ZoneID;
    // Unlike the window's fields, which take the number at the start of what is typed, an option
    // must be a whole number: "10abc" in a script is a mistake, not ten. Its bounds are the run's
    // to check, with the window's messages.
    const auto seconds = [&](const QCommandLineOption& option, std::int32_t stored, std::string& text) {
        const QString value = parser.isSet(option) ? parser.value(option) : QString::number(stored);
        text = value.toStdString();
        return ParseWhole(value, INT32_MIN, INT32_MAX).has_value();
    };
    if (!seconds(options.period, settings.Period, request.periodText))
        return usageError(QStringLiteral("--period must be a whole number of seconds"));
    if (!seconds(options.spot, settings.SpotDuration, request.spotBudgetText))
        return usageError(QStringLiteral("--spot must be a whole number of seconds"));

    if (parser.isSet(options.dayOffset)) {
        const auto hours = ParseWhole(parser.value(options.dayOffset), kFirstDayOffset, kLastDayOffset);
        if (!hours)
            return usageError(QStringLiteral("--day-offset must be a whole number from %1 to %2")
                                  .arg(kFirstDayOffset)
                                  .arg(kLastDayOffset));
        request.dayOffset = *hours;
    } else if (!IsChoosableDayOffset(settings.DayOffset)) {
        return usageError(QStringLiteral("the stored day offset %1 is not %2 to %3: give --day-offset")
                              .arg(settings.DayOffset)
                              .arg(kFirstDayOffset)
                              .arg(kLastDayOffset));
    } else {
        request.dayOffset = settings.DayOffset;
    }
    const DayOffsetTimes times = TimesForDayOffset(request.dayOffset);
    request.fromTime = times.from;
    request.toTime = times.to;

    if (parser.isSet(options.timeZone)) {
        const auto row = FindTimeZoneByLabel(parser.value(options.timeZone).toStdString());
        if (!row)
            return usageError(
                QStringLiteral("--time-zone must be a row of the list, such as Z, +03:00 or -09:30"));
        request.zoneIndex = *row;
    } else {
        request.zoneIndex = settings.TimeOffsetIndex;  // a row outside the table is refused by the run
    }

    if (parser.isSet(options.revision)) {
        const auto number = ParseWhole(parser.value(options.revision), kFirstRevision, kLastRevision);
        if (!number)
            return usageError(QStringLiteral("--revision must be a whole number from %1 to %2")
                                  .arg(kFirstRevision)
                                  .arg(kLastRevision));
        request.revision = *number;
    }

    request.firstDate = defaults.today;
    // A date option, when given, is a date or a usage error.
    const auto readDate = [&](const QCommandLineOption& option, CalendarDate& date) {
        if (!parser.isSet(option))
            return true;
        const auto parsedDate = ParseDate(parser.value(option));
        if (parsedDate)
            date = *parsedDate;
        return parsedDate.has_value();
    };
    if (!readDate(options.first, request.firstDate))
        return usageError(QStringLiteral("--first must be a date written yyyy-mm-dd"));
    request.lastDate = request.firstDate;
    if (!readDate(options.last, request.lastDate))
        return usageError(QStringLiteral("--last must be a date written yyyy-mm-dd"));
    // The window writes nothing for such dates and still says "All done !!!"; a script that swapped
    // them must hear of it.
    if (DayCount(request) == 0)
        return usageError(QStringLiteral("--last must not come before --first"));

    if (parser.isSet(options.startIndex)) {
        parsed.startIndex = ParseWhole(parser.value(options.startIndex), 0, INT32_MAX);
        if (!parsed.startIndex)
            return usageError(QStringLiteral("--start-index must be a whole number from 0"));
    }
    parsed.dryRun = parser.isSet(options.dryRun);

    if (parser.isSet(options.rules) && parser.isSet(options.noRules))
        return usageError(QStringLiteral("--rules and --no-rules exclude each other"));
    if (parser.isSet(options.rules)) {
        parsed.rulesPath = ArgumentBytes(parser.value(options.rules));
        parsed.rulesKind = RulesFile::Required;
    } else if (!parser.isSet(options.noRules)) {
        // Beside the first media file, given or kept, as media.duration is.
        parsed.rulesPath = CampaignRulesPath(parsed.mediaFiles.empty() ? parsed.keptList.paths.front()
                                                                       : parsed.mediaFiles.front());
    }
    return parsed;
}

// Adds the media files to an ad list as "Add..." does, or takes the list the desktop program kept,
// and puts its ads into the request with the ad the first avail starts with. False when the command
// ends here, with its exit status in exitStatus.
bool TakeAds(CommandContext& context, GenerateArguments& parsed, std::string& mediaPath, ConsoleHost& host,
             MediaCompanions companions, int& exitStatus)
{
    GenerationRequest& request = parsed.request;
    AdList list;
    if (parsed.mediaFiles.empty()) {
        list = RestoreAdList(parsed.keptList, host, context.Files()).list;
        if (!parsed.startIndex && list.Selected())
            parsed.startIndex = static_cast<int>(*list.Selected());
    } else {
        AddMediaFiles(ExistingMediaFiles(parsed.mediaFiles, host, context.Files()), list, mediaPath, host,
                      context.Files(), companions);
    }
    exitStatus = kExitProblem;
    if (host.StopRequested())
        return false;  // stopped while hashing, as it said; no schedule is begun
    // With an empty list the window's Generate button stays disabled; the messages said why.
    if (list.Empty())
        return false;
    const std::optional<int>& start = parsed.startIndex;
    if (start && static_cast<std::size_t>(*start) >= list.Size()) {
        exitStatus =
            context.UsageError(QStringLiteral("--start-index %1 is past the last of the %2 ads added")
                                   .arg(*start)
                                   .arg(list.Size()));
        return false;
    }
    request.ads = list.Entries();
    if (start)
        request.startIndex = static_cast<std::size_t>(*start);
    return true;
}

// Writes the schedules as "Generate" does.
int RunGenerate(CommandContext& context, GenerateArguments parsed, ScheduleSettings& settings)
{
    ConsoleHost host(context.Out(), context.Err());
    if (int status = kExitOk;
        !TakeAds(context, parsed, settings.MediaPath, host, MediaCompanions::Write, status))
        return status;
    GenerationRequest& request = parsed.request;
    request.firstPath = BuildScheduleFileName(parsed.schedulePath, request.firstDate, request.zoneId,
                                              NetworkName, request.revision);
    GenerateSchedules(request, settings, host, context.Files());
    return host.Completed() && !host.ReportedProblems() ? kExitOk : kExitProblem;
}

// The airtime of the run the request would write, with nothing written: not even a media file's
// companion.
int RunGenerateDryRun(CommandContext& context, GenerateArguments parsed, std::string mediaPath)
{
    ConsoleHost host(context.Out(), context.Err());
    if (int status = kExitOk; !TakeAds(context, parsed, mediaPath, host, MediaCompanions::Skip, status))
        return status;
    const RunPreviewResult preview = PreviewRun(parsed.request, host, host, PreviewDay::None);
    if (!preview.accepted)
        return kExitProblem;
    context.Out() << AirtimeReport(preview.airtime).Text() << std::flush;
    // A warning, not a problem: the run itself would go through.
    if (const std::string unplayed = UnplayedAdsMessage(preview.unplayed); !unplayed.empty())
        context.Err() << unplayed << std::endl;
    return host.ReportedProblems() ? kExitProblem : kExitOk;
}

}  // namespace

int RunGenerateCommand(CommandContext& context, const QStringList& arguments, const SettingsStore& store)
{
    GenerateDefaults defaults = LoadDefaults(store);
    int status = kExitOk;
    std::optional<GenerateArguments> parsed = ParseArguments(context, arguments, defaults, status);
    if (!parsed)
        return status;
    // Read before anything is added: a refused run writes nothing, not even media companions.
    if (!parsed->rulesPath.empty()) {
        ConsoleHost messages(context.Out(), context.Err());
        if (!LoadCampaignRules(parsed->rulesPath, parsed->rulesKind, parsed->request.rules, messages,
                               context.Files()))
            return kExitProblem;
    }
    if (parsed->dryRun)
        return RunGenerateDryRun(context, std::move(*parsed), defaults.settings.MediaPath);
    return RunGenerate(context, std::move(*parsed), defaults.settings);
}

}  // namespace quorlin
