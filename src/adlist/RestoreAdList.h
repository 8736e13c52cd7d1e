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

// Builds the ad list again from what was kept, as "Add..." would take each file now: a file that
// is no longer there, or a folder, is refused with "Media file '...' does not exist!!!" (or "is a
// folder!!!"); the catalogue of each folder is read once, with the catalogue's own messages for a
// missing catalogue or a file it no longer lists; a name a schedule cannot hold is refused. Each
// refused file is left out and the others keep their order; the selection follows its entry, and
// is gone if that entry was refused. Nothing is hashed: the companions were written when the files
// were added.
RestoredAdList RestoreAdList(const StoredAdList& stored, MessageSink& messages, FileSystem& fileSystem);

}  // namespace quorlin
