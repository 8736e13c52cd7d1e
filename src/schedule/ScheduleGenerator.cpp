#include "schedule/ScheduleGenerator.h"

#include "common/ControlId.h"
#include "schedule/ClockOffsetDays.h"
#include "common/LeadingInteger.h"
#include "common/PathRules.h"
#include "common/SystemError.h"
#include "digest/Md5Companion.h"
#include "digest/Md5PieceHasher.h"
#include "digest/Md5Sink.h"
#include "schedule/DayOffsetTimes.h"
#include "plan/RunTally.h"
#include "schedule/NetworkName.h"
#include "schedule/RunPlanner.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleValueText.h"
#include "schedule/ScheduleWriteBehind.h"
#include "schedule/TimeZoneTable.h"

#include <algorithm>
#include <optional>

namespace quorlin {
namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void Refuse(GenerationHost& host, std::string_view message, int control)
{
    host.ShowMessage(std::string(message));
    host.FocusField(control);
}

// Every way the run ends lets go of the folder before its last message, once every day handed
// over is on disk or dropped: a window's message can stay open for hours, and a run started
// meanwhile (from cron, say) must not be turned away as busy.
using HeldFolder = std::unique_ptr<FolderLock>;

// A day the writing thread could not finish ends the run as it would have had the days been
// written one by one: the window shows that day again and hears that day's own message. Nothing
// is being written by then.
void ReportFailedDay(ScheduleWriteBehind::FailedDay& failed, int shownDay, GenerationHost& host,
                     HeldFolder& folder)
{
    folder.reset();
    if (failed.number != shownDay)
        host.ShowDay(failed.start, failed.path);
    failed.messages.Replay(host);
    host.FocusField(kScheduleEdit);
}

// The schedule file of the day that starts at that instant: the first day's file name, made for
// that day's date in the first day's folder.
std::string DayPath(const GenerationRequest& request, Instant dayStart)
{
    return ScheduleFileNameForDay(request.firstPath, ToLocalDateTime(dayStart).date, request.zoneId,
                                  request.revision);
}

// Finishes the days handed over, under the wait cursor, and lets go of the folder. False when one
// of them failed: that failure has then been told, and it is the one the run ends with.
bool FinishHandedOverDays(ScheduleWriteBehind& writer, int shownDay, GenerationHost& host, HeldFolder& folder)
{
    host.BeginWait();
    const bool written = writer.Finish();
    host.EndWait();
    if (!written) {
        ReportFailedDay(writer.Failed(), shownDay, host, folder);
        return false;
    }
    folder.reset();
    return true;
}

// A day that failed before it was handed over: the days before it are finished first, and if one
// of them failed, that earlier failure is the one reported. The details name the file and why.
void StopAt(std::string_view message, const std::string& details, ScheduleWriteBehind& writer, int shownDay,
            GenerationHost& host, HeldFolder& folder)
{
    if (!FinishHandedOverDays(writer, shownDay, host, folder))
        return;
    host.ShowDetailedMessage({}, std::string(message), MessageIcon::None, details);
    host.FocusField(kScheduleEdit);
}

// A stop asked for between days: the days handed over are finished first, so every day is left a
// whole pair of schedule and companion or as it was. If one of them failed, that failure is told
// instead. The first-date field keeps the first day not written.
void StopOnRequest(ScheduleWriteBehind& writer, const CalendarDate& firstDate, int shownDay,
                   std::int64_t dayCount, GenerationHost& host, HeldFolder& folder)
{
    if (!FinishHandedOverDays(writer, shownDay, host, folder))
        return;
    host.ShowMessage(StoppedMessage(firstDate, shownDay - 1, dayCount));
}

}  // namespace

std::string StoppedMessage(const CalendarDate& firstDate, std::int64_t written, std::int64_t days)
{
    if (written <= 0)
        return "Stopped before the first day: no schedule was written.";
    const std::string first = DateText(firstDate);
    const std::string next = DateText(AddDays(firstDate, written));
    std::string text = "Stopped after " + std::to_string(written) + " of " + std::to_string(days) + " days: ";
    if (written == 1)
        text += "the schedule of " + first + " is written with its MD5 file";
    else
        text += "the schedules of " + first + " to " + DateText(AddDays(firstDate, written - 1)) +
            " are written with their MD5 files";
    return text + "; the days from " + next + " on are as they were.";
}

bool IsValidZoneId(std::string_view text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), IsHexDigit);
}

std::string FolderBusyMessage(const std::string& folder)
{
    return "Another run is writing schedules into the folder '" +
        (folder.empty() ? std::string(".") : folder) + "'. Try again when it has finished!";
}

std::string FolderLockRefusedMessage(const std::string& folder, const std::string& reason)
{
    return "Can't lock the folder '" + (folder.empty() ? std::string(".") : folder) +
        "' against other runs: " + reason + ". Nothing was written!";
}

std::optional<AcceptedRun> AcceptRun(const GenerationRequest& request, ScheduleSettings& settings,
                                     GenerationHost& host)
{
    using namespace GenerationMessages;
    const auto refuse = [&](std::string_view message, int control) {
        Refuse(host, message, control);
        return std::nullopt;
    };

    if (!IsValidZoneId(request.zoneId))
        return refuse(kBadZoneId, kZoneIdEdit);

    const std::int32_t period = LeadingInteger(request.periodText);
    if (period < kMinimumSeconds)
        return refuse(kBadPeriod, kPeriodEdit);
    if (period > kLongestPeriod)
        return refuse(kPeriodTooLong, kPeriodEdit);
    settings.Period = period;

    const std::int32_t spotBudget = LeadingInteger(request.spotBudgetText);
    if (spotBudget < kMinimumSeconds)
        return refuse(kBadSpotBudget, kSpotEdit);
    if (spotBudget > period)
        return refuse(kSpotBudgetOverPeriod, kSpotEdit);
    settings.SpotDuration = spotBudget;

    // A row outside the list (a stored index from elsewhere) has no label: no document is
    // written with a suffix made up for it.
    if (!IsTimeZoneListRow(request.zoneIndex))
        return refuse(kNoTimeZone, kTimeZoneList);
    settings.TimeOffsetIndex = request.zoneIndex;
    settings.DayOffset = request.dayOffset;

    AcceptedRun run;
    run.input = PlanInputOf(request, period, spotBudget);
    if (const RunDays days(run.input); days.Count() > 0) {
        if (ToLocalDateTime(days.FrameOf(days.Count() - 1).end).date.year > 9999)
            return refuse(kDayEndsTooLate, kLastDate);
    }

    ScheduleDocumentParams& document = run.document;
    document.zoneId = request.zoneId;
    document.networkName = NetworkName;
    document.zoneSuffix = TimeZoneListLabel(request.zoneIndex);
    document.suffixFollowsClock = request.zoneIndex == kClockOffsetRow;
    document.period = period;
    document.spotBudget = spotBudget;
    document.ads = request.ads;
    document.startIndex = request.startIndex;
    document.rules = &request.rules;
    return run;
}

namespace {

// The receipt of a run of the request, but for what only writing it can tell.
RunReceipt BeginReceipt(const GenerationRequest& request, const RunPlanner& run)
{
    const ScheduleDocumentParams& document = run.Params();
    RunReceipt receipt;
    receipt.firstDate = request.firstDate;
    receipt.lastDate = request.lastDate;
    receipt.days = run.DayCount();
    receipt.zoneId = request.zoneId;
    receipt.period = document.period;
    receipt.spotBudget = document.spotBudget;
    receipt.suffix = document.suffixFollowsClock
        ? std::string(kClockOffsetLabel) + " (the clock's own offset at each date-time)"
        : std::string(document.zoneSuffix);
    receipt.rulesFiles = request.rules.Sources();
    return receipt;
}

// What watches the days for a clock at another offset than the suffix: nothing when the suffix
// is the clock's own.
std::optional<ClockOffsetDays> WatchClockOffset(const GenerationRequest& request)
{
    if (!IsTimeZoneRow(request.zoneIndex))
        return std::nullopt;
    const TimeZoneEntry& row = TimeZoneTable[static_cast<std::size_t>(request.zoneIndex)];
    return ClockOffsetDays(std::string(row.label), row.offset);
}

// The receipt of a run as its days are planned, the same whether they are written or not.
class RunBookkeeping {
public:
    RunBookkeeping(const GenerationRequest& request, const RunPlanner& run)
        : m_run(run), m_receipt(BeginReceipt(request, run)), m_offsets(WatchClockOffset(request)),
          m_tally(run.Input(), run.Planner())
    {}

    RunReceipt& Receipt() { return m_receipt; }

    // The day `index` (from 0) as it was planned.
    void Add(std::int64_t index, const DayPlan& plan)
    {
        m_tally.Add(plan);
        if (m_offsets)
            m_offsets->Add(m_run.Days().DateOf(index), plan.frame);
    }

    // The receipt once every day is planned, with the notices: the tally's, then the days of
    // another offset.
    const RunReceipt& Finished()
    {
        m_receipt.notices = m_tally.Notices();
        m_receipt.unplayed = m_tally.Unplayed();
        if (m_offsets) {
            if (std::optional<Notice> days = m_offsets->Found())
                m_receipt.notices.push_back(std::move(*days));
        }
        return m_receipt;
    }

private:
    const RunPlanner& m_run;
    RunReceipt m_receipt;
    std::optional<ClockOffsetDays> m_offsets;
    RunTally m_tally;
};

}  // namespace

bool CheckGenerationRequest(const GenerationRequest& request, ScheduleSettings& settings,
                            GenerationHost& host)
{
    return AcceptRun(request, settings, host).has_value();
}

void GenerateSchedules(const GenerationRequest& request, ScheduleSettings& settings, GenerationHost& host,
                       FileSystem& fileSystem)
{
    GenerateSchedules(request, settings, host, fileSystem, nullptr);
}

void GenerateSchedules(const GenerationRequest& request, ScheduleSettings& settings, GenerationHost& host,
                       FileSystem& fileSystem, ScheduleObserver* observer)
{
    using namespace GenerationMessages;

    std::optional<AcceptedRun> accepted = AcceptRun(request, settings, host);
    if (!accepted)
        return;
    RunPlanner run(*accepted);
    const std::int64_t dayCount = run.DayCount();
    const Instant firstStart = run.Days().FrameOf(0).start;
    const std::string folder = FolderOf(request.firstPath);
    RunBookkeeping book(request, run);
    book.Receipt().folder = folder;

    // Two runs writing into one folder at once would publish schedules and companions of
    // different runs side by side. The second run is refused rather than kept waiting: the first
    // may take long or hang on a stalled share, and whoever started the second should know that
    // the files it expects are being replaced by someone else.
    // The system would take a path only up to a NUL character, and write somewhere else.
    if (dayCount > 0 && request.firstPath.find('\0') != std::string::npos)
        return Refuse(host, kCannotCreate, kScheduleEdit);
    FolderLockAttempt folderLock;
    if (dayCount > 0)
        folderLock = fileSystem.LockFolder(folder);
    if (folderLock.state == FolderLockState::Busy)
        return Refuse(host, FolderBusyMessage(folder), kScheduleEdit);
    if (folderLock.state == FolderLockState::Refused)
        return Refuse(host, FolderLockRefusedMessage(folder, folderLock.reason), kScheduleEdit);

    // Each day is formatted here while the hasher's thread hashes its pieces and the days before
    // it go to disk on the writer's thread; the host hears of each written day from this thread.
    // The hasher outlives the writer, which may be waiting for a digest when the run stops.
    Md5PieceHasher hasher;
    ScheduleWriteBehind writer(fileSystem, [&](const std::string& written, int number) {
        host.DayWritten(written);
        host.ShowSteps(number, dayCount);
    });
    ScheduleDocumentWriter formatter(observer);
    std::string path = request.firstPath;
    for (std::int64_t dayNumber = 1; dayNumber <= dayCount; ++dayNumber) {
        const int shownDay = static_cast<int>(dayNumber);
        if (host.StopRequested())
            return StopOnRequest(writer, request.firstDate, shownDay, dayCount, host, folderLock.lock);
        // A schedule already under the day's name is replaced: the receipt says how many were.
        if (fileSystem.KindOfPath(path) == PathKind::Other)
            ++book.Receipt().replaced;
        std::unique_ptr<OutputFile> file = fileSystem.CreateOutput(path);
        if (!file)
            return StopAt(kCannotCreate, FileFailureDetails(path, fileSystem.FailureReason()), writer,
                          shownDay, host, folderLock.lock);

        host.BeginWait();
        const DayPlan& plan = run.Plan(dayNumber - 1);
        const DayFrame& day = plan.frame;
        book.Add(dayNumber - 1, plan);
        bool written = false;
        bool handed = false;
        std::string failure;  // the details of a day that could not be written
        {
            // The digest is taken of the bytes as they are written: every write is checked, so
            // they are the file's bytes, and a large schedule need not be read back.
            Md5Sink hashed(*file, hasher);
            written = formatter.Write(hashed, run.Params(), plan);
            if (!written) {
                failure = FileFailureDetails(path, file->FailureReason());
            } else {
                handed = writer.Hand({std::move(file), path, hashed.Digest(), day.start, shownDay});
                // The last day's writing ends when every day is on disk.
                if (handed && dayNumber == dayCount)
                    handed = writer.Finish();
            }
        }
        host.EndWait();
        if (!written) {
            file.reset();  // the temporary file goes before the user hears of it
            return StopAt(kCannotWrite, failure, writer, shownDay, host, folderLock.lock);
        }
        if (!handed)
            return ReportFailedDay(writer.Failed(), shownDay, host, folderLock.lock);

        const Instant next = run.Days().FrameOf(dayNumber).start;
        path = DayPath(request, next);
        host.ShowDay(next, path);
    }
    if (!writer.Finish())
        return ReportFailedDay(writer.Failed(), static_cast<int>(dayCount) + 1, host, folderLock.lock);
    folderLock.lock.reset();
    host.ShowDay(firstStart, DayPath(request, firstStart));
    host.ShowCompleted(std::string(kAllDone), book.Finished());
}

bool PlanSchedules(const GenerationRequest& request, ScheduleSettings& settings, GenerationHost& host,
                   ScheduleObserver& observer, RunReceipt* receipt)
{
    std::optional<AcceptedRun> accepted = AcceptRun(request, settings, host);
    if (!accepted)
        return false;
    RunPlanner run(*accepted);
    RunBookkeeping book(request, run);
    for (std::int64_t dayNumber = 1; dayNumber <= run.DayCount(); ++dayNumber) {
        if (host.StopRequested())
            return false;
        const DayPlan& plan = run.Plan(dayNumber - 1);
        book.Add(dayNumber - 1, plan);
        observer.Day(run.Params(), plan);
        host.ShowSteps(dayNumber, run.DayCount());
    }
    if (receipt)
        *receipt = book.Finished();
    return true;
}

PlanInput PlanInputOf(const GenerationRequest& request, std::int32_t period, std::int32_t spotBudget)
{
    PlanInput input;
    input.ads = request.ads;
    input.rules = &request.rules;
    input.startIndex = request.startIndex;
    input.period = period;
    input.spotBudget = spotBudget;
    input.firstDate = request.firstDate;
    input.lastDate = request.lastDate;
    input.firstFrom = request.fromTime;
    input.laterFrom = TimesForDayOffset(request.dayOffset).from;
    input.to = request.toTime;
    return input;
}

}  // namespace quorlin
