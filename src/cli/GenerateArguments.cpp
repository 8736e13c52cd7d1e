#include "cli/GenerateArguments.h"

#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/RawArguments.h"
#include "app/QtConversion.h"
#include "common/DisplayText.h"
#include "common/PathRules.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/TimeZoneTable.h"

#include <QDate>

#include <ostream>

namespace quorlin {
namespace {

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

// A path in the folder: the schedule's name takes the place of everything after the folder.
std::string PathInFolder(std::string folder)
{
    if (!folder.empty() && !IsPathSeparator(folder.back()))
        folder += kNativeSeparator;
    return folder + "any.sch";
}

}  // namespace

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
        context.Err() << "Schedule folder '" << EscapedForDisplay(parsed.schedulePath)
                      << "' does not exist!!!\n";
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
        const std::string label = parser.value(options.timeZone).toStdString();
        const auto row =
            label == kClockOffsetLabel ? std::optional(kClockOffsetRow) : FindTimeZoneByLabel(label);
        if (!row)
            return usageError(QStringLiteral(
                "--time-zone must be a row of the list, such as Z, +03:00 or -09:30, or local"));
        request.zoneIndex = *row;
    } else {
        request.zoneIndex = settings.TimeOffsetIndex;  // a row outside the list is refused by the run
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
    parsed.csv = parser.isSet(options.csv);
    parsed.inventory = parser.isSet(options.inventory);
    // A run that writes prints the files it writes; a table is only the dry run's.
    if ((parsed.csv || parsed.inventory) && !parsed.dryRun)
        return usageError(QStringLiteral("--%1 needs --dry-run")
                              .arg(parsed.csv ? QStringLiteral("csv") : QStringLiteral("inventory")));
    parsed.verbose = parser.isSet(options.verbose);

    if (parser.isSet(options.rules) && parser.isSet(options.noRules))
        return usageError(QStringLiteral("--rules and --no-rules exclude each other"));
    if (parser.isSet(options.rules)) {
        parsed.rules = RulesLookup::OneFile;
        parsed.rulesFile = ArgumentBytes(parser.value(options.rules));
    } else if (parser.isSet(options.noRules)) {
        parsed.rules = RulesLookup::None;
    }
    return parsed;
}

}  // namespace quorlin
