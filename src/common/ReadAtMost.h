#pragma once

#include "common/FileSystem.h"

#include <cstdint>
#include <stop_token>
#include <string>

namespace quorlin {

enum class ReadOutcome {
    Read,
    CannotOpen,  // the file system gave no file to read (FileSystem::OpenInput)
    CannotRead,  // it opened, and a read failed
    TooLarge,
    Stopped,
};

// Reads the file into the buffer, but never more than limit bytes: a file that holds more is
// TooLarge, found by its size where it has one, or by reading one byte past the limit. The buffer
// keeps its size from one file to the next, so its bytes are not cleared each time; a file that
// cannot be opened leaves it as it was. Where asked, such a file gets the file system's reason,
// taken on this thread. A stop is looked at before each read of at most 1 MiB.
ReadOutcome ReadAtMost(const std::string& path, FileSystem& fileSystem, std::uint64_t limit,
                       std::string& buffer, std::string* reason = nullptr, const std::stop_token& stop = {});

}  // namespace quorlin
