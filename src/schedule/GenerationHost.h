#pragma once

#include "digest/Md5Host.h"
#include "schedule/LocalTime.h"

#include <string>

namespace quorlin {

// What the generation run needs of the window that started it. It is an Md5Host because the same
// window writes the companions of the files that "Add..." and "Make MD5..." take; the run itself
// writes each schedule's companion from the digest it takes while writing.
class GenerationHost : public Md5Host {
public:
    // Moves the keyboard focus to the control with that number.
    virtual void FocusField(int control) = 0;

    // Wait cursor around each day's writing.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;

    // Shows the day in the first-date field, rebuilds the schedule file name from it and returns
    // the new full path of the schedule file.
    virtual std::string ShowDay(Instant day) = 0;

    // Told after each day whose schedule and companion are both written, so that a front end can
    // show progress or list the files.
    virtual void DayWritten(const std::string& path, int dayNumber, int dayCount)
    {
        (void)path, (void)dayNumber, (void)dayCount;
    }
};

}  // namespace quorlin
