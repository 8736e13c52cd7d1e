#pragma once

#include <cstdint>
#include <string>

namespace quorlin {

// Told how far a long command has got, so that a front end can show it, and asked whether the
// person (or a signal) wants the command to stop. It is told and asked on the thread that started
// the command, even when the work itself runs on others.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;

    // How much of the command is done, from 0 to 1.
    virtual void ShowProgress(double fraction) = 0;

    // The file the command is waiting for now, so that a long wait can be told apart from a hang.
    virtual void ShowCurrentFile(const std::string& path) { (void)path; }

    // Whether the command should stop at its next safe point. A command asks only where stopping
    // leaves every file whole: as it was, or written completely.
    virtual bool StopRequested() { return false; }

    // Step `done` of `steps` is finished; no steps at all is all done.
    void ShowSteps(std::int64_t done, std::int64_t steps)
    {
        ShowProgress(steps > 0 ? static_cast<double>(done) / static_cast<double>(steps) : 1.0);
    }
};

}  // namespace quorlin
