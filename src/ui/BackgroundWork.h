#pragma once

#include "common/ProgressObserver.h"

#include <functional>

namespace quorlin {

class WorkProgress;

// Runs a command's work on a thread of its own while the window's thread keeps every window
// painted and shows the command's progress window, whose Cancel reaches the work as a stop
// request. The work tells its progress and asks whether to stop through the observer it is given,
// on its own thread; it must not touch any widget.
class BackgroundWork {
public:
    explicit BackgroundWork(WorkProgress& progress) : m_progress(progress) {}

    // Returns once the work has ended, however it ended; an exception it threw is thrown here.
    void Run(const std::function<void(ProgressObserver&)>& work);

private:
    WorkProgress& m_progress;
};

}  // namespace quorlin
