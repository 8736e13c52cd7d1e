#pragma once

#include "digest/Md5Host.h"
#include "support/RecordingMessages.h"

#include <vector>

namespace quorlin::test {

// Records every message and every progress report.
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

    RecordingMessages messages;
    std::vector<double> progress;
};

}  // namespace quorlin::test
