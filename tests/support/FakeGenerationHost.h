#pragma once

#include "schedule/GenerationHost.h"
#include "clock/LocalTime.h"
#include "support/RecordingMessages.h"

#include <optional>
#include <string>
#include <vector>

namespace quorlin::test {

// A main window without a window: it records what the run asks of it and keeps the schedule path
// the run tells it, as the window's Schedule field does.
class FakeGenerationHost : public GenerationHost {
public:
    explicit FakeGenerationHost(std::string schedulePath);

    void ShowMessage(const std::string& text) override;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override;
    void FocusField(int control) override { focus.push_back(control); }
    void BeginWait() override { ++waitDepth, ++waits; }
    void EndWait() override { --waitDepth; }
    void ShowDay(Instant day, const std::string& path) override;
    void DayWritten(const std::string& path) override { written.push_back(path); }
    void ShowProgress(double fraction) override { progress.push_back(fraction); }
    // Records the success message as every other, and keeps the receipt.
    void ShowCompleted(const std::string& message, const RunReceipt& completed) override
    {
        receipt = completed;
        ShowMessage(message);
    }

    RecordingMessages messages;
    std::vector<int> focus;
    std::vector<std::string> written;  // paths told by DayWritten
    CalendarDate shownDate;  // what the first-date field shows
    std::string schedulePath;  // the SchedulePath setting, as the run told it
    int waitDepth = 0;
    int waits = 0;
    std::vector<double> progress;
    std::optional<RunReceipt> receipt;  // of the run that completed
};

}  // namespace quorlin::test
