#pragma once

#include "common/FileSystem.h"
#include "digest/Md5Host.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// Where the "Make MD5..." file dialog starts: the folder of the media path followed by "*.*",
// or "*.*" alone when there is none.
std::string MakeMd5StartPattern(std::string_view mediaPath);

// Writes the companion of each file, several files at a time; the host hears each file's messages
// in the order of the files. A failure is reported and the other files are still done. A stop
// requested meanwhile leaves the files not yet hashed as they were and says how many. Returns how
// many failed or were stopped.
std::size_t FillMd5ForFiles(const std::vector<std::string>& paths, Md5Host& host, FileSystem& fileSystem);

}  // namespace quorlin
