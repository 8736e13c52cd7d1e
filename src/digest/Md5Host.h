#pragma once

#include "common/MessageSink.h"
#include "common/ProgressObserver.h"

namespace quorlin {

// A front end of the commands that write MD5 companions: it shows their messages and their
// progress. Both come on the thread that started the command, while the files are hashed on
// others.
class Md5Host : public MessageSink, public ProgressObserver {};

}  // namespace quorlin
