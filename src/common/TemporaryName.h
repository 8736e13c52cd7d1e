#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace quorlin {

// The name of the temporary file that a writer fills beside its target and then renames over it:
// ".<name>.<8 hex digits>.tmp", hidden, and ending in ".tmp" rather than in the target's extension
// so that no reader takes it for the target's kind of file. When that would pass nameLimit (in the
// units of the platform's file names: bytes on POSIX, UTF-16 units on Windows), the part taken
// from the target's name is cut short, never inside a character, so that any name the file system
// accepts can be written.
std::filesystem::path TemporaryFileName(const std::filesystem::path& targetName, std::uint32_t random,
                                        std::size_t nameLimit);

// Whether a file name has the form that TemporaryFileName gives, so that leftovers of killed
// runs can be told from everything else in a folder.
bool IsTemporaryFileName(const std::filesystem::path& name);

}  // namespace quorlin
