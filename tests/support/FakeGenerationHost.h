#pragma once

#include "common/FileSystem.h"
#include "schedule/GenerationHost.h"
#include "clock/LocalTime.h"
#include "schedule/ScheduleFileName.h"
#include "support/RecordingMessages.h"

#include <string>
#include <vector>

namespace quorlin::test {

// A main window without a window: it records what the run asks of it and rebuilds the schedule
// path by the rule the dialog uses.
class FakeGenerationHost : public GenerationHost {
public:
    // The file system is no longer used (the run and the hashing take their own); the parameter
    // stays so that the tests calling it need not change.
    explicit FakeGenerationHost(std::string schedulePath, std::string zoneId = "0295",
                                int revision = kFirstRevision, FileSystem& fileSystem = FileSystem::Local());

    void ShowMessage(const std::string& text) override;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override;
    void FocusField(int control) override { focus.push_back(control); }
    void BeginWait() override { ++waitDepth, ++waits; }
    void EndWait() override { --waitDepth; }
    std::string ShowDay(Instant day) override;
    void DayWritten(const std::string& path) override { written.push_back(path); }
    void ShowProgress(double fraction) override { progress.push_back(fraction); }

    RecordingMessages messages;
    std::vector<int> focus;
    std::vector<std::string> written;  // paths told by DayWritten
    CalendarDate shownDate;  // what the first-date field shows
    std::string schedulePath;  // the SchedulePath setting, as rebuilt
    int waitDepth = 0;
    int waits = 0;
    std::vector<double> progress;

private:
    std::string m_zoneId;
    int m_revision;
};

}  // namespace quorlin::test
