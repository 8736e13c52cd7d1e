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
};

}  // namespace quorlin
