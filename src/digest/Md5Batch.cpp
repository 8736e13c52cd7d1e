#include "digest/Md5Batch.h"

#include "common/DeferredMessages.h"
#include "digest/Md5Companion.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <unordered_map>

namespace quorlin {
namespace {

// How often the calling thread reports progress while it waits for a file.
constexpr std::chrono::milliseconds kProgressInterval{50};

struct Job {
    std::string path;
    std::vector<std::size_t> after;  // earlier jobs sharing a name with this one
    enum class State { Waiting, Running, Finished } state = State::Waiting;
    bool failed = false;
    bool stopped = false;  // ended by a stop request, or never started because of one
    DeferredMessages messages;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
};

class Batch {
public:
    using BeforeFile = Md5Batch::BeforeFile;

    Batch(const std::vector<std::string>& paths, FileSystem& fileSystem)
        : m_fileSystem(fileSystem), m_count(paths.size()), m_jobs(std::make_unique<Job[]>(paths.size()))
    {
        // The last job so far that touched each name, read or written.
        std::unordered_map<std::string, std::size_t> lastUse;
        for (std::size_t i = 0; i < m_count; ++i) {
            Job& job = m_jobs[i];
            job.path = paths[i];
            for (std::string name : {paths[i], Md5CompanionPath(paths[i])}) {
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

    // A worker: takes the first job whose predecessors are finished, until none is left.
    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            Job* job = nullptr;
            m_changed.wait(lock, [&] {
                return m_stop.stop_requested() || (job = NextReady()) != nullptr || m_firstWaiting == m_count;
            });
            if (!job || m_stop.stop_requested())
                return;
            job->state = Job::State::Running;
            lock.unlock();

            const std::stop_token stop = m_stop.get_token();
            const bool written = FillMd5(
                job->path, job->messages, m_fileSystem,
                [job](std::uint64_t done, std::uint64_t total) {
                    job->done.store(done, std::memory_order_relaxed);
                    job->total.store(total, std::memory_order_relaxed);
                },
                stop);

            lock.lock();
            job->stopped = !written && stop.stop_requested();
            job->failed = !written;
            job->state = Job::State::Finished;
            m_changed.notify_all();
        }
    }

    // The calling thread: shows each file's messages in order as it finishes, and progress, and
    // passes a stop request on to the workers. A file stopped, or never started because of the
    // stop, counts as failed and shows nothing.
    std::vector<bool> Deliver(Md5Host& host, const BeforeFile& beforeFile, std::vector<bool>& stopped)
    {
        std::vector<bool> failed(m_count);
        stopped.assign(m_count, false);
        std::unique_lock lock(m_mutex);
        // Shows the progress with the files before `delivered` done, and asks whether to stop,
        // outside the lock.
        const auto showProgress = [&](std::size_t delivered) {
            const double fraction = Fraction(delivered);
            lock.unlock();
            host.ShowProgress(fraction);
            const bool stop = host.StopRequested();
            lock.lock();
            if (stop && !m_stop.stop_requested()) {
                m_stop.request_stop();
                m_changed.notify_all();
            }
        };
        const auto ended = [&](std::size_t i) {
            return m_jobs[i].state == Job::State::Finished ||
                (m_stop.stop_requested() && m_jobs[i].state == Job::State::Waiting);
        };
        for (std::size_t i = 0; i < m_count; ++i) {
            if (!ended(i)) {
                lock.unlock();
                host.ShowCurrentFile(m_jobs[i].path);
                lock.lock();
            }
            while (!m_changed.wait_for(lock, kProgressInterval, [&] { return ended(i); }))
                showProgress(i);
            stopped[i] = m_jobs[i].state != Job::State::Finished || m_jobs[i].stopped;
            failed[i] = m_jobs[i].failed || stopped[i];
            lock.unlock();
            // A finished job is no longer touched by the workers, and a waiting one is never
            // taken once the stop is requested.
            if (beforeFile)
                beforeFile(i);
            if (!stopped[i])
                m_jobs[i].messages.Replay(host);
            lock.lock();
            // Counts the later files already finished too: reporting only the files delivered
            // would send the bar back after the waits above reported them.
            showProgress(i + 1);
        }
        return failed;
    }

private:
    // Called with the lock held.
    Job* NextReady()
    {
        while (m_firstWaiting < m_count && m_jobs[m_firstWaiting].state != Job::State::Waiting)
            ++m_firstWaiting;
        for (std::size_t i = m_firstWaiting; i < m_count; ++i) {
            Job& job = m_jobs[i];
            if (job.state == Job::State::Waiting &&
                std::all_of(job.after.begin(), job.after.end(),
                            [this](std::size_t e) { return m_jobs[e].state == Job::State::Finished; }))
                return &job;
        }
        return nullptr;
    }

    // Files before `from` are delivered; called with the lock held.
    double Fraction(std::size_t from) const
    {
        double sum = static_cast<double>(from);
        for (std::size_t i = from; i < m_count; ++i) {
            const Job& job = m_jobs[i];
            if (job.state == Job::State::Finished) {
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
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_firstWaiting = 0;
    std::stop_source m_stop;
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
    if (paths.empty())
        return {};
    Batch batch(paths, m_fileSystem);
    // Declared after the batch, so they are joined before it goes, however Run is left.
    std::vector<std::jthread> workers;
    const std::size_t count = std::min<std::size_t>(m_threads, paths.size());
    workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        workers.emplace_back([&batch] { batch.Work(); });
    return batch.Deliver(host, beforeFile, m_stopped);
}

}  // namespace quorlin
