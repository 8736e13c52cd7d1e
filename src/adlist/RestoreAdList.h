#pragma once

#include "adlist/AdList.h"
#include "adlist/StoredAdList.h"
#include "common/FileSystem.h"
#include "common/MessageSink.h"

#include <string>
#include <vector>

namespace quorlin {

struct RestoredAdList {
    AdList list;
    std::vector<std::string> paths;  // of each entry of the list
    std::vector<std::size_t> storedRows;  // the row of the stored list each entry came from
};

// Builds the ad list again from what was kept, as "Add..." would take each file now
// (TakeMediaFiles): each refused file is left out and the others keep their order; the selection
// follows its entry, and is gone if that entry was refused. One refusal is its own message; several
// are one message that names every file left out (a folder that has gone would otherwise open a
// box per file). Nothing is hashed: the companions were written when the files were added.
RestoredAdList RestoreAdList(const StoredAdList& stored, MessageSink& messages, FileSystem& fileSystem);

}  // namespace quorlin
