#pragma once

#include <string>

namespace quorlin {

enum class MessageIcon { None, Error };

// Where the logic reports what the user must be told. The desktop program shows each call as one
// modal message box; the command line prints it. Texts are UTF-8.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // A box with the application's name as caption, one OK button and no icon.
    virtual void ShowMessage(const std::string& text) = 0;

    // A box of a routine that has a caption and icon of its own ("Fill MD5", the FTP report).
    virtual void ShowCaptionedMessage(const std::string& caption, const std::string& text,
                                      MessageIcon icon) = 0;

    // Either box (the application's own when the caption is empty) with what the user may ask
    // for next: for a file that could not be made, written or read, its path and the system's
    // reason. The desktop program offers them behind the box's details button, the command line
    // prints them after the text. The text itself stays the program's own. By default the
    // details are left out.
    virtual void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                                     const std::string& details)
    {
        (void)details;
        if (caption.empty())
            ShowMessage(text);
        else
            ShowCaptionedMessage(caption, text, icon);
    }
};

}  // namespace quorlin
