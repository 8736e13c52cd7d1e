#pragma once

#include "common/FileSystem.h"
#include "common/MessageSink.h"
#include "common/PathRules.h"
#include "digest/TCMD5.h"

#include <string>
#include <string_view>

namespace quorlin {

namespace Md5Messages {
inline constexpr std::string_view kCaption = "Fill MD5";
}  // namespace Md5Messages

// The companion's path: the file's extension (from the last dot of its name on) replaced by
// ".md5", or ".md5" appended when the name has none. D:\ads\spot1.ts gives D:\ads\spot1.md5.
std::string Md5CompanionPath(std::string_view path, PathStyle style = PathStyle::Native);

// Whether the file's companion would be the file itself (notes.md5, or SPOT.MD5 on Windows).
bool IsOwnMd5Companion(std::string_view path, PathStyle style = PathStyle::Native);

// When the file is its own companion, shows "File '%s' is an MD5 file itself: it is not hashed"
// (caption "Fill MD5", error icon) and returns true: hashing it would overwrite it with its own
// digest, and the companion of its media file would no longer match.
bool RefuseOwnMd5Companion(const std::string& path, MessageSink& messages);

// Whether FillMd5 could hash the file: it is not its own companion and opens for reading and
// writing (as hashing opens it). Otherwise shows the message FillMd5 would show and returns false.
// For a check made before anything is hashed.
bool CheckHashable(const std::string& path, MessageSink& messages, FileSystem& fileSystem);

// Shows "File '%s' shares its MD5 file '%s' with '%s': it is not hashed" (caption "Fill MD5", error
// icon), for a file of a command whose companion is also that of another file the command takes
// earlier (spot.ts and spot.mpg): one companion can describe only one of them.
void RefuseSharedMd5Companion(const std::string& path, const std::string& earlier, MessageSink& messages);

// Writes the companion of the file at path holding the given digest, replacing any earlier one
// whole. On failure shows "Can't create MD5 file '%s'" (caption "Fill MD5", error icon) and returns
// false; a companion that was there stays as it was.
bool WriteMd5Companion(const std::string& path, const std::string& digest, MessageSink& messages,
                       FileSystem& fileSystem);

// The companion of the file at path, holding the digest, written and sealed but not yet under its
// name: for a caller that puts it in place together with the file it describes. Null, after the
// message of WriteMd5Companion, when it cannot be made; nothing has changed then.
std::unique_ptr<OutputFile> PrepareMd5Companion(const std::string& path, const std::string& digest,
                                                MessageSink& messages, FileSystem& fileSystem);

// Shows the message of a companion that could not be written, "Can't create MD5 file '%s'" with the
// companion's path, and the system's reason as its details.
void ShowCompanionFailure(const std::string& path, MessageSink& messages, const std::string& reason);

// Writes the file's MD5 companion: exactly 32 lower-case hexadecimal digits, nothing else,
// replacing any earlier companion whole. A file that is its own companion is refused unread. On failure shows
// its own message (caption "Fill MD5", error icon) and returns false; a companion that was there stays as it
// was. A stop requested while the file is read ends it there, with no message and no companion.
bool FillMd5(const std::string& path, MessageSink& messages, FileSystem& fileSystem,
             const TCMD5::Progress& progress = {}, const std::stop_token& stop = {});

}  // namespace quorlin
