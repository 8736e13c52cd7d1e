#include "cli/StopSignals.h"

#include <atomic>
#include <csignal>

namespace quorlin {
namespace {

std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int signal)
{
    g_stopSignal.store(signal);
    // The next one ends the process: a command that cannot get to a safe point stays stoppable.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchStopSignals()
{
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal()
{
    return g_stopSignal.load();
}

int StoppedExitStatus(int signal)
{
    constexpr int kSignalExitBase = 128;
    // The numbers of POSIX, which Windows does not share for SIGTERM.
    constexpr int kInterrupt = 2;
    constexpr int kTerminate = 15;
    return kSignalExitBase + (signal == SIGTERM ? kTerminate : kInterrupt);
}

}  // namespace quorlin
