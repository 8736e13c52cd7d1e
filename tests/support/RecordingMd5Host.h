#pragma once

#include "digest/Md5Host.h"
#include "support/RecordingMessages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorlin::test {

// Records every message, every progress report and every file named as the one waited for; asks
// to stop once it has been told to wait for the file named in stopWhenWaitingFor.
class RecordingMd5Host : public Md5Host {
public:
    void ShowMessage(const std::string& text) override { messages.ShowMessage(text); }
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        messages.ShowCaptionedMessage(caption, text, icon);
    }
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override
    {
        messages.ShowDetailedMessage(caption, text, icon, details);
    }
    void ShowProgress(double fraction) override { progress.push_back(fraction); }
    void ShowCurrentFile(const std::string& path) override { currentFiles.push_back(path); }
    bool StopRequested() override
    {
        return !stopWhenWaitingFor.empty() &&
            std::find(currentFiles.begin(), currentFiles.end(), stopWhenWaitingFor) != currentFiles.end();
    }

    RecordingMessages messages;
    std::vector<double> progress;
    std::vector<std::string> currentFiles;
    std::string stopWhenWaitingFor;
};

}  // namespace quorlin::test
