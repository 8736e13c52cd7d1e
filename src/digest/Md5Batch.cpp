#include "digest/Md5Batch.h"

#include "common/BoundedWorkQueue.h"
#include "common/DeferredMessages.h"
#include "common/PathKey.h"
#include "digest/Md5Companion.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <unordered_map>

namespace quorlin {
namespace {

// How often the calling thread reports progress while it waits for a file.
constexpr std::chrono::milliseconds kProgressInterval{50};

// What the workers and the calling thread share of one file.
struct Job {
    std::string path;
    std::vector<std::size_t> after;  // earlier jobs sharing a name with this one
    // The earlier file whose companion this one's is: this one is not hashed.
    std::optional<std::size_t> sharesCompanionWith;
    // Set under the batch's mutex, read without it by the calling thread's progress.
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
};

struct Outcome {
    bool failed = false;
    bool stopped = false;  // ended by a stop request
    DeferredMessages messages;
};

class Batch {
public:
    using BeforeFile = Md5Batch::BeforeFile;

    Batch(const std::vector<std::string>& paths, FileSystem& fileSystem)
        : m_fileSystem(fileSystem), m_count(paths.size()), m_jobs(std::make_unique<Job[]>(paths.size()))
    {
        // The last job so far that touched each name, read or written.
        std::unordered_map<std::string, std::size_t> lastUse;
        // The first job of each companion, and the file it is for.
        std::unordered_map<std::string, std::pair<std::size_t, std::string>> companionOf;
        for (std::size_t i = 0; i < m_count; ++i) {
            Job& job = m_jobs[i];
            job.path = paths[i];
            const std::string file = PathKey(paths[i]);
            const std::string companion = PathKey(Md5CompanionPath(paths[i]));
            // A file that is its own companion is refused unread: it keeps the name from no other.
            if (!IsOwnMd5Companion(paths[i])) {
                const auto [first, added] = companionOf.try_emplace(companion, i, file);
                if (!added && first->second.second != file) {
                    job.sharesCompanionWith = first->second.first;
                    continue;  // it touches nothing
                }
            }
            for (std::string name : {file, companion}) {
                const auto [it, first] = lastUse.try_emplace(std::move(name), i);
                if (!first) {
                    if (it->second != i &&
                        std::find(job.after.begin(), job.after.end(), it->second) == job.after.end())
                        job.after.push_back(it->second);
                    it->second = i;
                }
            }
        }
    }

    // Hashes the files on up to `threads` threads, and on the calling thread shows each file's
    // messages in order as it finishes, and progress, and passes a stop request on. A file stopped,
    // or never started because of the stop, counts as failed and shows nothing.
    std::vector<bool> Run(unsigned threads, Md5Host& host, const BeforeFile& beforeFile,
                          std::vector<bool>& stopped)
    {
        std::vector<bool> failed(m_count, true);
        stopped.assign(m_count, true);
        std::size_t delivered = 0;
        // Shows the progress with the files before `delivered` done, and asks whether to stop.
        const auto showProgress = [&] {
            host.ShowProgress(Fraction(delivered));
            if (host.StopRequested() && !m_stop.stop_requested()) {
                m_stop.request_stop();
                m_queue->Stop();
            }
        };
        const auto showNextFile = [&] {
            if (delivered < m_count && !m_stop.stop_requested() && !m_jobs[delivered].finished)
                host.ShowCurrentFile(m_jobs[delivered].path);
        };
        const auto take = [&](Outcome& outcome) {
            const std::size_t i = delivered;
            stopped[i] = outcome.stopped;
            failed[i] = outcome.failed;
            if (beforeFile)
                beforeFile(i);
            if (!outcome.stopped)
                outcome.messages.Replay(host);
            // Counts the later files already finished too: reporting only the files delivered
            // would send the bar back after the waits reported them.
            ++delivered;
            showProgress();
            showNextFile();
        };

        showNextFile();
        // Items are indexes; room for every file: there is nothing to bound, paths are small.
        m_queue = std::make_unique<Queue>(
            m_count, Queue::AtDestruction::Drop, [this](std::size_t& i) { return Hash(i); }, threads);
        for (std::size_t i = 0; i < m_count; ++i)
            m_queue->Push(i, take);
        m_queue->Drain(take, kProgressInterval, showProgress);
        m_queue.reset();
        // Files a stop kept from starting.
        while (delivered < m_count) {
            if (beforeFile)
                beforeFile(delivered);
            ++delivered;
            showProgress();
        }
        return failed;
    }

private:
    using Queue = BoundedWorkQueue<std::size_t, Outcome>;

    // On a worker. Jobs are taken in order, so those this one waits for are taken already.
    std::optional<Outcome> Hash(std::size_t i)
    {
        Job& job = m_jobs[i];
        Outcome outcome;
        if (job.sharesCompanionWith) {
            RefuseSharedMd5Companion(job.path, m_jobs[*job.sharesCompanionWith].path, outcome.messages);
            outcome.failed = true;
            Finished(job);
            return outcome;
        }
        // A mutex and a condition variable, not atomic<bool>::wait: where there is no futex
        // (MinGW's libstdc++), that wait can miss the notification and sleep for ever.
        if (!job.after.empty()) {
            std::unique_lock lock(m_finishedMutex);
            m_finishedChanged.wait(lock, [&] {
                return std::all_of(job.after.begin(), job.after.end(),
                                   [this](std::size_t earlier) { return m_jobs[earlier].finished.load(); });
            });
        }
        const std::stop_token stop = m_stop.get_token();
        try {
            const bool written = FillMd5(
                job.path, outcome.messages, m_fileSystem,
                [&job](std::uint64_t done, std::uint64_t total) {
                    job.done.store(done, std::memory_order_relaxed);
                    job.total.store(total, std::memory_order_relaxed);
                },
                stop);
            outcome.stopped = !written && stop.stop_requested();
            outcome.failed = !written;
        } catch (...) {
            Finished(job);  // a job waiting for this one must not wait for ever
            throw;
        }
        Finished(job);
        return outcome;
    }

    void Finished(Job& job)
    {
        {
            const std::lock_guard lock(m_finishedMutex);
            job.finished = true;
        }
        m_finishedChanged.notify_all();
    }

    // Files before `from` are delivered.
    double Fraction(std::size_t from) const
    {
        double sum = static_cast<double>(from);
        for (std::size_t i = from; i < m_count; ++i) {
            const Job& job = m_jobs[i];
            if (job.finished) {
                sum += 1;
            } else {
                const std::uint64_t total = job.total.load(std::memory_order_relaxed);
                if (total > 0)
                    sum += static_cast<double>(std::min(job.done.load(std::memory_order_relaxed), total)) /
                        static_cast<double>(total);
            }
        }
        return sum / static_cast<double>(m_count);
    }

    FileSystem& m_fileSystem;
    const std::size_t m_count;
    const std::unique_ptr<Job[]> m_jobs;
    std::stop_source m_stop;
    std::mutex m_finishedMutex;
    std::condition_variable m_finishedChanged;
    std::unique_ptr<Queue> m_queue;  // last: its threads are joined before the jobs go
};

}  // namespace

Md5Batch::Md5Batch(FileSystem& fileSystem, unsigned threads)
    : m_fileSystem(fileSystem),
      m_threads(threads != 0 ? threads : std::max(1U, std::thread::hardware_concurrency()))
{}

std::vector<bool> Md5Batch::Run(const std::vector<std::string>& paths, Md5Host& host,
                                const BeforeFile& beforeFile)
{
    m_stopped.clear();
    m_written.clear();
    if (paths.empty())
        return {};
    Batch batch(paths, m_fileSystem);
    std::vector<bool> failed = batch.Run(
        static_cast<unsigned>(std::min<std::size_t>(m_threads, paths.size())), host, beforeFile, m_stopped);
    m_written.reserve(failed.size());
    for (const bool f : failed)
        m_written.push_back(!f);
    return failed;
}

}  // namespace quorlin
