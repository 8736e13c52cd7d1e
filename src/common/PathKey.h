#pragma once

#include <string>

namespace quorlin {

// The path as the file system tells names apart, for finding two paths of one command that name
// one file: made absolute, with "." components and doubled separators left out, and on Windows
// every separator a backslash and the letters of either case alike, as its file systems compare
// names. Paths of one key name one file. ".." and links are kept as they are (past a link, ".."
// is not the folder the text shows), so two paths of different keys may still name one file.
std::string PathKey(const std::string& path);

}  // namespace quorlin
