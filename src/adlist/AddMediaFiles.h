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
// Returns the number of entries added; addedPaths, when given, gets the path of each, in order.
// A preview that must write nothing passes MediaCompanions::Skip: the files are taken as they
// would be, and nothing is hashed. A stop requested while the files are hashed (Md5Batch) leaves
// out the files it kept from being hashed, and says how many.
enum class MediaCompanions { Write, Skip };
std::size_t AddMediaFiles(const std::vector<std::string>& paths, AdList& list, std::string& mediaPath,
                          Md5Host& host, FileSystem& fileSystem,
                          MediaCompanions companions = MediaCompanions::Write,
                          std::vector<std::string>* addedPaths = nullptr);

// Whether a file name can stand in a schedule: XML 1.0 cannot carry control characters other
// than TAB, CR and LF, nor text that is not valid UTF-8.
bool IsSchedulableFileName(std::string_view fileName);

// What is said of a file whose name cannot stand in a schedule; the name is shown with U+FFFD for
// each character that cannot.
std::string UnschedulableNameMessage(std::string_view fileName);

}  // namespace quorlin
