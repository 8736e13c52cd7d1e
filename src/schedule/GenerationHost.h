#pragma once

#include "digest/Md5Host.h"
#include "clock/LocalTime.h"
#include "schedule/RunReceipt.h"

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

    // The run has come to the day whose schedule is the file at path: shows the day in the
    // first-date field and the path as the schedule file.
    virtual void ShowDay(Instant day, const std::string& path) = 0;

    // Told after each day whose schedule and companion are both written, so that a front end can
    // list the files; the progress (day n of the run's days) follows at once through ShowSteps.
    virtual void DayWritten(const std::string& path) { (void)path; }

    // The run's end when every day is written: the success message, shown last, and the run's
    // receipt (where it wrote, what it replaced, its notices). Any other end is a message through
    // ShowMessage, so a front end tells success from failure by this call, never by the text. By
    // default the message is shown like every other.
    virtual void ShowCompleted(const std::string& message, const RunReceipt& receipt)
    {
        (void)receipt;
        ShowMessage(message);
    }
};

}  // namespace quorlin
