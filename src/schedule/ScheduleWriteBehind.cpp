#include "schedule/ScheduleWriteBehind.h"

#include "common/SystemError.h"
#include "digest/Md5Companion.h"
#include "schedule/ScheduleGenerator.h"

#include <utility>

namespace quorlin {

ScheduleWriteBehind::ScheduleWriteBehind(FileSystem& fileSystem, Written written, std::size_t capacity)
    : m_fileSystem(fileSystem), m_written(std::move(written)),
      m_queue((capacity == 0 ? 1 : capacity) + 1, BoundedWorkQueue<Day, Finished>::AtDestruction::Drop,
              [this](Day& day) { return Commit(day); })
{}

bool ScheduleWriteBehind::Hand(Day day)
{
    // A day refused is dropped by the queue, which removes its temporary file before this returns.
    return m_queue.Push(std::move(day), [this](Finished& finished) { Tell(finished); });
}

bool ScheduleWriteBehind::Finish()
{
    return m_queue.Drain([this](Finished& finished) { Tell(finished); });
}

void ScheduleWriteBehind::Tell(Finished& finished) const
{
    if (m_written)
        m_written(finished.path, finished.number);
}

std::optional<ScheduleWriteBehind::Finished> ScheduleWriteBehind::Commit(Day& day)
{
    DeferredMessages messages;
    const Failure failure = Publish(day, messages);
    if (failure == Failure::None)
        return Finished{std::move(day.path), day.number};
    m_failed = {failure, std::move(day.path), day.start, day.number, std::move(messages)};
    return std::nullopt;
}

namespace {

// Each failure is told once its temporary files are gone.
ScheduleWriteBehind::Failure WriteFailed(ScheduleWriteBehind::Day& day, std::unique_ptr<OutputFile> companion,
                                         MessageSink& messages)
{
    const std::string details = FileFailureDetails(day.path, day.file->FailureReason());
    companion.reset();
    day.file.reset();
    messages.ShowDetailedMessage({}, std::string(GenerationMessages::kCannotWrite), MessageIcon::None,
                                 details);
    return ScheduleWriteBehind::Failure::Write;
}

ScheduleWriteBehind::Failure CompanionFailed(ScheduleWriteBehind::Day& day,
                                             std::unique_ptr<OutputFile> companion, MessageSink& messages)
{
    const std::string reason = companion->FailureReason();
    companion.reset();
    day.file.reset();
    ShowCompanionFailure(day.path, messages, reason);
    return ScheduleWriteBehind::Failure::Companion;
}

}  // namespace

ScheduleWriteBehind::Failure ScheduleWriteBehind::Publish(Day& day, MessageSink& messages)
{
    // Both files are whole on disk under temporary names before either name changes. Then the old
    // companion goes, the schedule takes its name, and its companion follows. Whatever stops this
    // (a kill at any moment, a companion that cannot be replaced, a full disk), the day is left as
    // the old pair, the new pair, or a schedule without a companion: never a schedule beside a
    // companion that does not describe it.
    if (!day.file->Seal())
        return WriteFailed(day, nullptr, messages);
    std::unique_ptr<OutputFile> companion =
        PrepareMd5Companion(day.path, day.digest.get(), messages, m_fileSystem);
    if (!companion) {
        day.file.reset();
        return Failure::Companion;
    }
    if (!companion->RemoveTarget())
        return CompanionFailed(day, std::move(companion), messages);
    if (!day.file->Commit())
        return WriteFailed(day, std::move(companion), messages);
    if (!companion->Commit())
        return CompanionFailed(day, std::move(companion), messages);
    day.file.reset();
    return Failure::None;
}

}  // namespace quorlin
