#pragma once

#include "adlist/AdList.h"
#include "adlist/TakeMediaFiles.h"
#include "common/FileSystem.h"
#include "digest/Md5Host.h"

#include <string>
#include <vector>

namespace quorlin {

// The "Add..." command after the file dialog: takes the chosen files, in order, by full path, as
// TakeMediaFiles decides (each folder's catalogue read once; the dialog's files share one folder).
// mediaPath becomes the folder of the first file whose catalogue could be read, followed by
// "*.ts"; when none could be, nothing is added and mediaPath stays. Each file taken gets its MD5
// companion (several files are hashed at a time, their messages still in the order of the files)
// and is appended with its duration; a file whose companion could not be written is left out after
// its message, as is each file TakeMediaFiles refused.
// Returns the number of entries added; addedPaths, when given, gets the path of each, in order.
// A preview that must write nothing passes MediaCompanions::Skip: the files are taken as they
// would be, and nothing is hashed. A stop requested while the files are hashed (Md5Batch) leaves
// out the files it kept from being hashed, and says how many.
enum class MediaCompanions { Write, Skip };
std::size_t AddMediaFiles(const std::vector<std::string>& paths, AdList& list, std::string& mediaPath,
                          Md5Host& host, FileSystem& fileSystem,
                          MediaCompanions companions = MediaCompanions::Write,
                          std::vector<std::string>* addedPaths = nullptr);

// The second step of AddMediaFiles, for a caller that checks what was taken before anything is
// hashed: hashes the files taken, shows the messages of both steps in the order of the files, and
// appends each file whose companion was written.
std::size_t AddTakenMediaFiles(TakenMediaFiles taken, AdList& list, Md5Host& host, FileSystem& fileSystem,
                               MediaCompanions companions, std::vector<std::string>* addedPaths = nullptr);

// Whether a file name can stand in a schedule: XML 1.0 cannot carry control characters other
// than TAB, CR and LF, nor text that is not valid UTF-8.
bool IsSchedulableFileName(std::string_view fileName);

// What is said of a file whose name cannot stand in a schedule; the name is shown with U+FFFD for
// each character that cannot.
std::string UnschedulableNameMessage(std::string_view fileName);

}  // namespace quorlin
