#pragma once

#include "common/MessageSink.h"

#include <string>

namespace quorlin {

// A front end that writes MD5 companions for the commands that prepare files, and shows their
// messages. The desktop program adds progress and the wait cursor around the work.
class Md5Host : public MessageSink {
public:
    // Writes the file's companion; false after its own message has been shown.
    virtual bool FillMd5(const std::string& path) = 0;
};

}  // namespace quorlin
