/*
 * Stands in for the message boxes in tests by storing what would have been shown. Each Show method
 * appends one entry to both lists, so the same index in shown and details means the same message.
 */
#pragma once

#include "common/MessageSink.h"

#include <string>
#include <vector>

namespace quorlin::test {

struct ShownMessage {
    std::string caption;  // empty: the application's own
    std::string text;
    MessageIcon icon = MessageIcon::None;
    // Lets tests compare whole messages, icon included; details are kept apart and take no part.
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Remembers every message box instead of showing it.
class RecordingMessages : public MessageSink {
public:
    void ShowMessage(const std::string& text) override
    {
        shown.push_back({"", text, MessageIcon::None});
        // An empty entry keeps details in step with shown.
        details.emplace_back();
    }
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        shown.push_back({caption, text, icon});
        details.emplace_back();
    }
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& detail) override
    {
        shown.push_back({caption, text, icon});
        details.push_back(detail);
    }
    // Texts in the order shown, for tests that don't care about captions or icons.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& m : shown)
            texts.push_back(m.text);
        return texts;
    }

    std::vector<ShownMessage> shown;
    std::vector<std::string> details;  // of each message shown, empty for none
};

}  // namespace quorlin::test
