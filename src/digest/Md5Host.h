#pragma once

#include "common/MessageSink.h"

#include <string>

namespace quorlin {

// A front end of the commands that write MD5 companions: it shows their messages and their
// progress. Both come on the thread that started the command, while the files are hashed on
// others.
class Md5Host : public MessageSink {
public:
    // How much of the hashing is done, from 0 to 1.
    virtual void ShowMd5Progress(double fraction) { (void)fraction; }
};

}  // namespace quorlin
