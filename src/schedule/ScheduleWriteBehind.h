#pragma once

#include "common/BoundedWorkQueue.h"
#include "common/DeferredMessages.h"
#include "common/FileSystem.h"
#include "clock/LocalTime.h"

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace quorlin {

// Puts finished schedule files on disk on a thread of its own while the caller formats the next
// day: each file is synced under its temporary name, its MD5 companion written and synced once its
// digest is ready, and then both take their names (the old companion first leaves its own), one
// day after another in the order they were handed over.
//
// Contracts the generation run relies on:
// - A day reaches its name only after every earlier day and its companion are written, and a
//   companion only after its schedule's bytes are on disk and renamed. A schedule never stands
//   beside a companion that does not describe it, whenever the run stops.
// - After the first failure nothing more is committed: every day still queued, and each one
//   handed over later, is dropped, which removes its temporary file.
// - At most `capacity` + 1 days are in hand, waiting in the queue or being committed, so memory
//   and the bytes not yet on disk stay bounded however long the run.
// - The callback and every message are delivered on the caller's thread, from Hand() and Finish();
//   the writing thread touches only files.
class ScheduleWriteBehind {
public:
    struct Day {
        std::unique_ptr<OutputFile> file;  // every byte written, not yet committed
        std::string path;
        // Of the bytes written, for the companion. It may still be being computed on another
        // thread: it is waited for after the commit, so that hashing overlaps the sync.
        std::future<std::string> digest;
        Instant start = 0;
        int number = 0;
    };

    enum class Failure { None, Write, Companion };

    // What became of the first day that could not be finished.
    struct FailedDay {
        Failure failure = Failure::None;
        std::string path;
        Instant start = 0;
        int number = 0;
        DeferredMessages messages;  // the companion writer's own message
    };

    // Told, on the caller's thread, of each day whose schedule and companion are both written.
    using Written = std::function<void(const std::string& path, int number)>;

    ScheduleWriteBehind(FileSystem& fileSystem, Written written, std::size_t capacity = 2);
    // Waits for the day being committed; drops what is still queued.
    ~ScheduleWriteBehind() = default;
    ScheduleWriteBehind(const ScheduleWriteBehind&) = delete;
    ScheduleWriteBehind& operator=(const ScheduleWriteBehind&) = delete;

    // Queues a day, first waiting while the queue is full. False once a day has failed; the day
    // handed over is then dropped.
    bool Hand(Day day);

    // Waits until every day handed over is committed with its companion. False when one failed.
    bool Finish();

    // The first day that failed, after Hand() or Finish() returned false.
    FailedDay& Failed() { return m_failed; }

private:
    struct Finished {
        std::string path;
        int number = 0;
    };

    // On the writing thread: the day committed, or nothing after recording the failure.
    std::optional<Finished> Commit(Day& day);
    // Puts one day's schedule and companion in place; the failure, if any, with its message kept.
    Failure Publish(Day& day, MessageSink& messages);
    void Tell(Finished& finished) const;

    FileSystem& m_fileSystem;
    Written m_written;
    FailedDay m_failed;  // written by the writing thread before the queue shows the failure

    // Last: its thread stops, leaving every member above alone, before they go.
    BoundedWorkQueue<Day, Finished> m_queue;
};

}  // namespace quorlin
