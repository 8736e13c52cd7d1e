#pragma once

#include "common/MessageSink.h"

#include <string>
#include <utility>
#include <vector>

namespace quorlin {

// Keeps the messages of work done on another thread, so that the thread that owns the front end
// can show them later, in their order, with their texts unchanged.
class DeferredMessages final : public MessageSink {
public:
    void ShowMessage(const std::string& text) override
    {
        m_messages.push_back({false, {}, text, MessageIcon::None, {}});
    }
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        m_messages.push_back({true, caption, text, icon, {}});
    }
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override
    {
        m_messages.push_back({!caption.empty(), caption, text, icon, details});
    }

    bool Empty() const { return m_messages.empty(); }

    // Shows every message kept, oldest first, and forgets them.
    void Replay(MessageSink& sink)
    {
        for (const Message& m : std::exchange(m_messages, {})) {
            if (!m.details.empty())
                sink.ShowDetailedMessage(m.caption, m.text, m.icon, m.details);
            else if (m.captioned)
                sink.ShowCaptionedMessage(m.caption, m.text, m.icon);
            else
                sink.ShowMessage(m.text);
        }
    }

private:
    struct Message {
        bool captioned;
        std::string caption;
        std::string text;
        MessageIcon icon;
        std::string details;
    };
    std::vector<Message> m_messages;
};

}  // namespace quorlin
