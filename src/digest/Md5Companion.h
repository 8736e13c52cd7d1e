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

// Writes the companion of the file at path holding the given digest, replacing any earlier one
// whole. On failure shows "Can't create MD5 file '%s'" (caption "Fill MD5", error icon) and returns
// false; a companion that was there stays as it was.
bool WriteMd5Companion(const std::string& path, const std::string& digest, MessageSink& messages,
                       FileSystem& fileSystem = FileSystem::Local());

// Writes the file's MD5 companion: exactly 32 lower-case hexadecimal digits, nothing else,
// replacing any earlier companion whole. On failure shows its own message (caption "Fill MD5",
// error icon) and returns false; a companion that was there stays as it was.
bool FillMd5(const std::string& path, MessageSink& messages,
             FileSystem& fileSystem = FileSystem::Local(), const TCMD5::Progress& progress = {});

}  // namespace quorlin
