#include "ui/BackgroundWork.h"

#include "ui/WorkProgress.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quorlin {
namespace {

// How often the window's thread looks at the work while it waits: often enough to paint and to
// answer the window system, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kLookInterval{40};

// Between the work's thread, which tells and asks, and the window's thread, which looks.
class Relay final : public ProgressObserver {
public:
    void ShowProgress(double fraction) override { done.store(fraction); }
    bool StopRequested() override { return stop.load(); }

    std::atomic<double> done{0.0};
    std::atomic<bool> stop{false};
};

}  // namespace

void BackgroundWork::Run(const std::function<void(ProgressObserver&)>& work)
{
    Relay relay;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr thrown;
    std::thread thread([&] {
        try {
            work(relay);
        } catch (...) {
            thrown = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
    });

    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, kLookInterval, [&] { return done; })) {
        lock.unlock();
        m_progress.ShowProgress(relay.done.load());
        relay.stop.store(m_progress.StopRequested());
        lock.lock();
    }
    lock.unlock();
    thread.join();
    if (thrown)
        std::rethrow_exception(thrown);
}

}  // namespace quorlin
