#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorlin {

// The name of the temporary file that a writer fills beside its target and then renames over it:
// ".quorlin-<8 hex digits>-<name>.tmp". Hidden, ending in ".tmp" rather than in the target's
// extension so that no reader takes it for the target's kind of file, and led by this program's
// own name so that a clean-up can tell it from every other program's temporary files. When that
// would pass nameLimit (in the units of the platform's file names: bytes on POSIX, UTF-16 units on
// Windows), the part taken from the target's name is cut short, never inside a character, so that
// any name the file system accepts can be written.
std::filesystem::path TemporaryFileName(const std::filesystem::path& targetName, std::uint32_t random,
                                        std::size_t nameLimit);

// Whether a file name has the form that TemporaryFileName gives, so that leftovers of killed
// runs can be told from everything else in a folder.
bool IsTemporaryFileName(const std::filesystem::path& name);

// The target's name as a temporary file name holds it (cut short when the target's was long);
// nothing when the name is not of that form.
std::optional<std::filesystem::path> TemporaryFileTarget(const std::filesystem::path& name);

}  // namespace quorlin
