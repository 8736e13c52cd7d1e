#include "ui/BackgroundWork.h"

#include "common/BoundedWorkQueue.h"
#include "ui/WorkProgress.h"

#include <atomic>
#include <chrono>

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
    // The work is the one item of a queue with a thread of its own; an exception it throws comes
    // back from Drain.
    BoundedWorkQueue<int, bool> queue(1, BoundedWorkQueue<int, bool>::AtDestruction::Finish,
                                      [&](int&) -> std::optional<bool> {
                                          work(relay);
                                          return true;
                                      });
    queue.Push(0);
    queue.Drain({}, kLookInterval, [&] {
        m_progress.ShowProgress(relay.done.load());
        relay.stop.store(m_progress.StopRequested());
    });
}

}  // namespace quorlin
