#include "adlist/AddMediaFiles.h"
#include "app/SettingsStore.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/RawArguments.h"
#include "common/NativePath.h"
#include "common/PathRules.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/NetworkName.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/TimeZoneTable.h"

#include <QDate>

#include <filesystem>
#include <optional>

namespace quorlin {
namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::optional<CalendarDate> ParseDate(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return CalendarDate{date.year(), date.month(), date.day()};
}

// A whole decimal number within the bounds, or nothing.
std::optional<int> ParseWhole(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

QString DateText(const CalendarDate& date)
{
    return QDate(date.year, date.month, date.day).toString(QStringLiteral("yyyy-MM-dd"));
}

// The media files that exist, in order. The file dialog of "Add..." returns nothing else; a name
// that is not there (or names a folder) is refused with its message, before the ad list is built.
std::vector<std::string> ExistingMediaFiles(const std::vector<std::string>& paths, ConsoleHost& host)
{
    std::vector<std::string> existing;
    for (const std::string& path : paths) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(NativePath(path), error);
        if (status.type() == std::filesystem::file_type::not_found)
            host.ShowMessage("Media file '" + path + "' does not exist!!!");
        else if (status.type() == std::filesystem::file_type::directory)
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

}  // namespace

int RunGenerateCommand(CommandContext& context, const QStringList& arguments, const SettingsStore& store)
{
    // The defaults are what the desktop program would start with from the stored settings.
    ScheduleSettings settings = store.LoadSettings();
    RaiseToMinimumSeconds(settings);
    ChooseDefaultTimeZone(settings);
    const CalendarDate today = ToLocalDateTime(CurrentInstant()).date;
    const QString storedZoneRow = IsTimeZoneRow(settings.TimeOffsetIndex)
        ? QString::fromLatin1(TimeZoneTable[settings.TimeOffsetIndex].label.data(),
                              static_cast<qsizetype>(TimeZoneTable[settings.TimeOffsetIndex].label.size()))
        : QStringLiteral("none");

    QCommandLineParser& parser = context.Parser();
    parser.setApplicationDescription(QStringLiteral(
        "Adds the media files to an ad list, in the order given, as \"Add...\" does (durations\n"
        "from media.duration in the first file's folder, MD5 companions), then writes one\n"
        "schedule and its companion per day as \"Generate\" does. Prints the path of each\n"
        "schedule written, then \"All done !!!\"."));
    const QCommandLineOption schedule(
        QStringLiteral("schedule"),
        QStringLiteral("The schedule folder, or a path in it. Default: the stored one (%1).")
            .arg(settings.SchedulePath.empty() ? QStringLiteral("none") : Text(settings.SchedulePath)),
        QStringLiteral("path"));
    const QCommandLineOption zoneId(
        QStringLiteral("zone-id"),
        QStringLiteral("Zone ID, four hexadecimal digits. Default: %1.").arg(Text(settings.ZoneID)),
        QStringLiteral("id"));
    const QCommandLineOption period(
        QStringLiteral("period"),
        QStringLiteral("Seconds between avails, at least 10. Default: %1.").arg(settings.Period),
        QStringLiteral("seconds"));
    const QCommandLineOption spot(
        QStringLiteral("spot"),
        QStringLiteral("Seconds of spots an avail may hold, at least 10. Default: %1.")
            .arg(settings.SpotDuration),
        QStringLiteral("seconds"));
    const QCommandLineOption dayOffset(
        QStringLiteral("day-offset"),
        QStringLiteral("Hour at which each broadcast day begins, 0 to 10. Default: %1.")
            .arg(settings.DayOffset),
        QStringLiteral("hours"));
    const QCommandLineOption timeZone(
        QStringLiteral("time-zone"),
        QStringLiteral("Suffix of every date-time, a row of the time-zone list such as "
                       "Z or +03:00. Default: %1.")
            .arg(storedZoneRow),
        QStringLiteral("label"));
    const QCommandLineOption revision(
        QStringLiteral("revision"), QStringLiteral("Revision number in the file names, 1 to 5. Default: 1."),
        QStringLiteral("n"));
    const QCommandLineOption first(
        QStringLiteral("first"),
        QStringLiteral("First broadcast date. Default: today (%1).").arg(DateText(today)),
        QStringLiteral("yyyy-mm-dd"));
    const QCommandLineOption last(QStringLiteral("last"),
                                  QStringLiteral("Last broadcast date, included. Default: the first date."),
                                  QStringLiteral("yyyy-mm-dd"));
    const QCommandLineOption startIndex(QStringLiteral("start-index"),
                                        QStringLiteral("The ad the first avail starts with, counted from 0. "
                                                       "Default: the first."),
                                        QStringLiteral("n"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("Write nothing, not even media companions; print the airtime of "
                       "each ad per day and in total instead."));
    parser.addOptions(
        {schedule, zoneId, period, spot, dayOffset, timeZone, revision, first, last, startIndex, dryRun});
    parser.addPositionalArgument(QStringLiteral("MEDIA_FILE"), QStringLiteral("Media files for the ad list."),
                                 QStringLiteral("MEDIA_FILE..."));

    if (int status = 0; !context.Parse(arguments, status))
        return status;

    const QStringList mediaFiles = parser.positionalArguments();
    if (mediaFiles.isEmpty())
        return context.UsageError(QStringLiteral("no media file given"));

    std::string schedulePath = settings.SchedulePath;
    if (parser.isSet(schedule)) {
        schedulePath = ArgumentBytes(parser.value(schedule));
        // A folder given as such means that folder, with or without its closing separator.
        if (context.Files().IsFolder(schedulePath))
            schedulePath = PathInFolder(schedulePath);
    }
    if (schedulePath.empty())
        return context.UsageError(QStringLiteral("no schedule location stored: give --schedule PATH"));

    GenerationRequest request;
    request.zoneId = parser.isSet(zoneId) ? parser.value(zoneId).toStdString() : settings.ZoneID;
    // Read later exactly as the window's fields are read: "12ab" is 12, "abc" is refused.
    request.periodText =
        parser.isSet(period) ? parser.value(period).toStdString() : std::to_string(settings.Period);
    request.spotBudgetText =
        parser.isSet(spot) ? parser.value(spot).toStdString() : std::to_string(settings.SpotDuration);

    if (parser.isSet(dayOffset)) {
        const auto hours = ParseWhole(parser.value(dayOffset), 0, 10);
        if (!hours)
            return context.UsageError(QStringLiteral("--day-offset must be a whole number from 0 to 10"));
        request.dayOffset = *hours;
    } else if (settings.DayOffset < 0 || settings.DayOffset > 10) {
        return context.UsageError(QStringLiteral("the stored day offset %1 is not 0 to 10: give --day-offset")
                                      .arg(settings.DayOffset));
    } else {
        request.dayOffset = settings.DayOffset;
    }
    const DayOffsetTimes times = TimesForDayOffset(request.dayOffset);
    request.fromTime = times.from;
    request.toTime = times.to;

    if (parser.isSet(timeZone)) {
        const auto row = FindTimeZoneByLabel(parser.value(timeZone).toStdString());
        if (!row)
            return context.UsageError(
                QStringLiteral("--time-zone must be a row of the list, such as Z, +03:00 or -09:30"));
        request.zoneIndex = *row;
    } else {
        request.zoneIndex = settings.TimeOffsetIndex;  // a row outside the table is refused by the run
    }

    int revisionNumber = 1;
    if (parser.isSet(revision)) {
        const auto number = ParseWhole(parser.value(revision), 1, 5);
        if (!number)
            return context.UsageError(QStringLiteral("--revision must be a whole number from 1 to 5"));
        revisionNumber = *number;
    }

    request.firstDate = today;
    if (parser.isSet(first)) {
        const auto date = ParseDate(parser.value(first));
        if (!date)
            return context.UsageError(QStringLiteral("--first must be a date written yyyy-mm-dd"));
        request.firstDate = *date;
    }
    request.lastDate = request.firstDate;
    if (parser.isSet(last)) {
        const auto date = ParseDate(parser.value(last));
        if (!date)
            return context.UsageError(QStringLiteral("--last must be a date written yyyy-mm-dd"));
        request.lastDate = *date;
    }

    std::optional<int> start;
    if (parser.isSet(startIndex)) {
        start = ParseWhole(parser.value(startIndex), 0, INT32_MAX);
        if (!start)
            return context.UsageError(QStringLiteral("--start-index must be a whole number from 0"));
    }

    if (parser.isSet(dryRun))
        return RunGenerateDryRun(context, ArgumentBytes(mediaFiles), request, settings.MediaPath, start);

    ConsoleHost host(context.Out(), context.Err());
    AdList list;
    AddMediaFiles(ExistingMediaFiles(ArgumentBytes(mediaFiles), host), list, settings.MediaPath, host,
                  context.Files());
    // With an empty list the window's Generate button stays disabled; the messages said why.
    if (list.Empty())
        return kExitProblem;
    if (start && static_cast<std::size_t>(*start) >= list.Size()) {
        return context.UsageError(QStringLiteral("--start-index %1 is past the last of the %2 ads added")
                                      .arg(*start)
                                      .arg(list.Size()));
    }
    request.ads = list.Entries();
    if (start)
        request.startIndex = static_cast<std::size_t>(*start);

    request.firstPath =
        BuildScheduleFileName(schedulePath, request.firstDate, request.zoneId, NetworkName, revisionNumber);
    host.SetScheduleName(request.firstPath, request.zoneId, revisionNumber);
    GenerateSchedules(request, settings, host, context.Files());
    return host.Completed() && !host.ReportedProblems() ? kExitOk : kExitProblem;
}

}  // namespace quorlin
