#pragma once

#include "adlist/AdList.h"
#include "common/FileSystem.h"
#include "digest/Md5Host.h"

#include <string>
#include <vector>

namespace quorlin {

// The "Add..." command after the file dialog: takes the chosen files, in order, by full path.
// The catalogue is read once, from the first file's folder; when it cannot be read nothing is
// added and mediaPath stays. Otherwise mediaPath becomes that folder followed by "*.ts", each
// file with a catalogue record is appended with its duration and gets its MD5 companion (the entry
// stays even when that fails; several files are hashed at a time, their messages still in the
// order of the files), and each other file is left out with its message.
// Returns the number of entries added. A preview that must write nothing passes
// MediaCompanions::Skip: the files are taken as they would be, and nothing is hashed.
enum class MediaCompanions { Write, Skip };
std::size_t AddMediaFiles(const std::vector<std::string>& paths, AdList& list, std::string& mediaPath,
                          Md5Host& host, FileSystem& fileSystem,
                          MediaCompanions companions = MediaCompanions::Write);

// Whether a file name can stand in a schedule: XML 1.0 cannot carry control characters other
// than TAB, CR and LF, nor text that is not valid UTF-8.
bool IsSchedulableFileName(std::string_view fileName);

}  // namespace quorlin
