#include "schedule/ScheduleWriteBehind.h"

#include "common/SystemError.h"
#include "digest/Md5Companion.h"
#include "schedule/ScheduleGenerator.h"

#include <utility>

namespace quorlin {

ScheduleWriteBehind::ScheduleWriteBehind(FileSystem& fileSystem, Written written, std::size_t capacity)
    : m_fileSystem(fileSystem), m_written(std::move(written)), m_capacity(capacity == 0 ? 1 : capacity),
      m_thread([this] { Run(); })
{}

ScheduleWriteBehind::~ScheduleWriteBehind()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    // Whatever is still queued is dropped here, which removes its temporary file.
}

bool ScheduleWriteBehind::Hand(Day day)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        DeliverWritten(lock);
        if (m_hasFailed || m_queue.size() < m_capacity)
            break;
        m_changed.wait(lock,
                       [this] { return m_hasFailed || !m_done.empty() || m_queue.size() < m_capacity; });
    }
    if (m_hasFailed) {
        lock.unlock();
        day.file.reset();  // the temporary file goes before the caller reports the failure
        return false;
    }
    m_queue.push_back(std::move(day));
    lock.unlock();
    m_changed.notify_all();
    return true;
}

bool ScheduleWriteBehind::Finish()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        DeliverWritten(lock);
        if (m_hasFailed || (m_queue.empty() && !m_busy && m_done.empty()))
            break;
        m_changed.wait(lock,
                       [this] { return m_hasFailed || !m_done.empty() || (m_queue.empty() && !m_busy); });
    }
    return !m_hasFailed;
}

void ScheduleWriteBehind::DeliverWritten(std::unique_lock<std::mutex>& lock)
{
    while (!m_done.empty()) {
        const Day day = std::move(m_done.front());
        m_done.pop_front();
        lock.unlock();
        if (m_written)
            m_written(day.path, day.number);
        lock.lock();
    }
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

void ScheduleWriteBehind::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty() || m_stopping || m_hasFailed)
            break;
        Day day = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();

        DeferredMessages messages;
        const Failure failure = Publish(day, messages);

        std::deque<Day> dropped;
        lock.lock();
        if (failure == Failure::None) {
            m_done.push_back(std::move(day));
        } else {
            dropped.swap(m_queue);
            lock.unlock();
            dropped.clear();  // nothing after the failed day reaches its name
            lock.lock();
            m_failed = {failure, std::move(day.path), day.start, day.number, std::move(messages)};
            m_hasFailed = true;
        }
        // Busy until the failure is recorded: with the queue empty and nothing busy, Finish would
        // take the run for done while the failed day's temporary files were still being removed.
        m_busy = false;
        m_changed.notify_all();
    }
    // Stopping early or after a failure: what is still queued never reaches its name.
    std::deque<Day> dropped;
    dropped.swap(m_queue);
    lock.unlock();
}

}  // namespace quorlin
