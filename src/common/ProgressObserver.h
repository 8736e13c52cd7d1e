#pragma once

#include <cstdint>

namespace quorlin {

// Told how far a long command has got, so that a front end can show it. It is told on the thread
// that started the command, even when the work itself runs on others.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;

    // How much of the command is done, from 0 to 1.
    virtual void ShowProgress(double fraction) = 0;

    // Step `done` of `steps` is finished; no steps at all is all done.
    void ShowSteps(std::int64_t done, std::int64_t steps)
    {
        ShowProgress(steps > 0 ? static_cast<double>(done) / static_cast<double>(steps) : 1.0);
    }
};

}  // namespace quorlin
