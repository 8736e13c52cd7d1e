#include "adlist/AddMediaFiles.h"
#include "adlist/RestoreAdList.h"
#include "adlist/TakeMediaFiles.h"
#include "airtime/AirtimeReport.h"
#include "airtime/InventoryReport.h"
#include "airtime/RunPreview.h"
#include "campaign/AdListRules.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/GenerateArguments.h"
#include "cli/GenerateOptions.h"
#include "cli/StopSignals.h"
#include "common/DisplayText.h"
#include "common/PathRules.h"
#include "schedule/NetworkName.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"

#include <QString>

#include <optional>
#include <ostream>

namespace quorlin {
namespace {

// Whether the companions of the media files are written: not by a dry run, which writes nothing.
enum class RunKind { Write, DryRun };

// Whether the ad the first avail starts with, when one is given, is one of the ads there are
// ("taken" or "added"): a usage error when it is past them, with its exit status in exitStatus.
bool StartIndexFits(CommandContext& context, std::optional<int> start, std::size_t ads, const QString& which,
                    int& exitStatus)
{
    if (!start || static_cast<std::size_t>(*start) < ads)
        return true;
    exitStatus = context.UsageError(
        QStringLiteral("--start-index %1 is past the last of the %2 ads %3").arg(*start).arg(ads).arg(which));
    return false;
}

// Every check that can refuse the run before a media file is hashed, in order: the ads taken, the
// start index against them, the run's own checks, the schedule folder and the campaign rules of
// the ads' folders. False when the command ends here, with its exit status in exitStatus.
bool CheckBeforeHashing(CommandContext& context, GenerateArguments& parsed,
                        const std::vector<std::string>& paths, RunKind kind, ScheduleSettings settings,
                        ConsoleHost& host, int& exitStatus)
{
    exitStatus = kExitProblem;
    // With an empty list the window's Generate button stays disabled; the messages said why.
    if (paths.empty())
        return false;
    if (!StartIndexFits(context, parsed.startIndex, paths.size(), QStringLiteral("taken"), exitStatus))
        return false;
    // The run makes these checks again; here they come before any companion is written. The
    // settings are a copy: what the run accepts is stored by the run.
    if (!CheckGenerationRequest(parsed.request, settings, host))
        return false;
    if (kind == RunKind::Write) {
        const std::string folder = FolderOf(parsed.schedulePath);
        if (!folder.empty() && !context.Files().IsFolder(folder)) {
            host.ShowMessage("Schedule folder '" + folder + "' does not exist!!!");
            return false;
        }
    }
    return LoadAdListRules(paths, parsed.rules, parsed.rulesFile, parsed.request.rules, host,
                           context.Files());
}

// Takes the ads into the request as "Add..." takes media files (hashing them unless this is a dry
// run), or takes the list the desktop program kept, with the ad the first avail starts with, once
// every check that can come first has passed. False when the command ends here, with its exit
// status in exitStatus.
bool TakeAds(CommandContext& context, GenerateArguments& parsed, RunKind kind,
             const ScheduleSettings& settings, ConsoleHost& host, int& exitStatus)
{
    GenerationRequest& request = parsed.request;
    AdList list;
    std::vector<std::string> paths;
    TakenMediaFiles media;
    if (parsed.mediaFiles.empty()) {
        RestoredAdList kept = RestoreAdList(parsed.keptList, host, context.Files());
        list = std::move(kept.list);
        paths = std::move(kept.paths);
        if (!parsed.startIndex && list.Selected())
            parsed.startIndex = static_cast<int>(*list.Selected());
    } else {
        media = TakeMediaFiles(parsed.mediaFiles, context.Files());
        // Said before the checks, so that a refusal comes after what led to it.
        for (DeferredMessages& said : media.said)
            said.Replay(host);
        for (const TakenMediaFile& file : media.files)
            paths.push_back(file.path);
    }
    if (!CheckBeforeHashing(context, parsed, paths, kind, settings, host, exitStatus))
        return false;
    exitStatus = kExitProblem;
    if (!parsed.mediaFiles.empty()) {
        std::vector<std::string> added;
        AddTakenMediaFiles(std::move(media), list, host, context.Files(),
                           kind == RunKind::DryRun ? MediaCompanions::Skip : MediaCompanions::Write, &added);
        if (host.StopRequested())
            return false;  // stopped while hashing, as it said; no schedule is begun
        if (list.Empty())
            return false;  // the messages said why
        if (added.size() != paths.size()) {
            if (!StartIndexFits(context, parsed.startIndex, added.size(), QStringLiteral("added"),
                                exitStatus))
                return false;
            request.rules = request.rules.ForRows(added);
        }
    }
    request.ads = list.Entries();
    if (parsed.startIndex)
        request.startIndex = static_cast<std::size_t>(*parsed.startIndex);
    return true;
}

// What a run has to tell once it is done, on standard error: with --verbose the whole receipt,
// which holds the notices too, else each of the notices on a line of its own.
void PrintReceiptOrNotices(std::ostream& err, bool verbose, const RunReceipt& receipt,
                           const std::vector<Notice>& notices)
{
    if (verbose) {
        err << EscapedLinesForDisplay(ReceiptText(receipt)) << '\n';
    } else {
        for (const Notice& notice : notices)
            err << EscapedLinesForDisplay(notice.text) << '\n';
    }
    err << std::flush;
}

// Writes the schedules as "Generate" does.
int RunGenerate(CommandContext& context, GenerateArguments parsed, ScheduleSettings& settings)
{
    ConsoleHost host(context.Out(), context.Err());
    if (int status = kExitOk; !TakeAds(context, parsed, RunKind::Write, settings, host, status)) {
        // Stopped before the first day: a file being hashed said so, and so does the run.
        if (host.StopRequested())
            host.ShowMessage(StoppedMessage(parsed.request.firstDate, 0, DayCount(parsed.request)));
        return status;
    }
    GenerationRequest& request = parsed.request;
    request.firstPath = BuildScheduleFileName(parsed.schedulePath, request.firstDate, request.zoneId,
                                              NetworkName, request.revision);
    const bool verbose = parsed.verbose;
    GenerateSchedules(request, settings, host, context.Files());
    if (!host.Completed())
        return kExitProblem;
    // Every day is written; an order that did not get its plays must still alert a cron job. The
    // receipt, when asked for, names every shortfall among its notices.
    const std::vector<Notice> shortfalls = host.Receipt().NoticesOf(NoticeKind::Shortfall);
    PrintReceiptOrNotices(context.Err(), verbose, host.Receipt(), shortfalls);
    return host.ReportedProblems() || !shortfalls.empty() ? kExitProblem : kExitOk;
}

// The airtime of the run the request would write, with nothing written: not even a media file's
// companion.
int RunGenerateDryRun(CommandContext& context, GenerateArguments parsed, const ScheduleSettings& settings)
{
    ConsoleHost host(context.Out(), context.Err());
    const auto stopped = [&] {
        context.Err() << "Stopped before the last day was counted: no table is printed." << std::endl;
        return kExitProblem;
    };
    if (int status = kExitOk; !TakeAds(context, parsed, RunKind::DryRun, settings, host, status))
        return host.StopRequested() ? stopped() : status;
    const RunPreviewResult preview = PreviewRun(
        parsed.request, host, host, parsed.inventory ? PreviewParts::Inventory() : PreviewParts::Airtime());
    if (preview.stopped)
        return stopped();
    if (!preview.accepted)
        return kExitProblem;
    if (parsed.inventory)
        context.PrintTable(InventoryReport(preview.inventory), parsed.csv);
    else
        context.PrintTable(AirtimeReport(preview.airtime), parsed.csv);
    // Notices, not problems: the run itself would go through.
    PrintReceiptOrNotices(context.Err(), parsed.verbose, preview.receipt, preview.notices);
    return host.ReportedProblems() ? kExitProblem : kExitOk;
}

}  // namespace

int RunGenerateCommand(CommandContext& context, const QStringList& arguments, const SettingsStore& store)
{
    std::optional<GenerateDefaults> loaded = LoadDefaults(store);
    if (!loaded) {
        context.Err() << kStoppedReadingSettings << std::endl;
        return kExitProblem;
    }
    GenerateDefaults& defaults = *loaded;
    int status = kExitOk;
    std::optional<GenerateArguments> parsed = ParseArguments(context, arguments, defaults, status);
    if (!parsed)
        return status;
    if (parsed->dryRun)
        return RunGenerateDryRun(context, std::move(*parsed), defaults.settings);
    return RunGenerate(context, std::move(*parsed), defaults.settings);
}

}  // namespace quorlin
