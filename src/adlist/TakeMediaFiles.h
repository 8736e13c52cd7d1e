#pragma once

#include "adlist/AdEntry.h"
#include "common/DeferredMessages.h"
#include "common/FileSystem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// A media file taken for an ad list.
struct TakenMediaFile {
    std::size_t index = 0;  // of the path among those given
    std::string path;
    AdEntry entry;  // its name and its duration from the media.duration of its own folder
};

struct TakenMediaFiles {
    std::vector<TakenMediaFile> files;  // in the order given
    // What was said of each path given, in order: why it was left out, or nothing.
    std::vector<DeferredMessages> said;
    // The folder of the first file whose folder's catalogue could be read, its separator included;
    // none when no catalogue could be read.
    std::optional<std::string> firstCatalogueFolder;
};

// Which of the files go into an ad list and with what duration: the one check of "Add...", of the
// command line's media files and of the list kept from the last run. In order, a file is left out
// with its message when it is a folder, has a name a schedule cannot hold, is not there, has no
// record in the media.duration of its own folder (each folder's catalogue is read once, when its
// first file comes; a folder whose catalogue cannot be read leaves out all its files after the
// catalogue's one message), or could not be hashed (a file that is not a regular file, or that
// this user may not open for writing: hashing opens it for reading and update). The folder a
// file's duration came from is also where its campaign rules are looked for. Nothing is hashed.
TakenMediaFiles TakeMediaFiles(const std::vector<std::string>& paths, FileSystem& fileSystem);

}  // namespace quorlin
