#pragma once

#include "common/FileSystem.h"

#include <chrono>
#include <filesystem>

namespace quorlin {

// The file whose advisory lock marks the run that writes into a folder: hidden, and neither a
// schedule nor a companion, so the ad insertion system passes it by. It stays in the folder; only
// its lock comes and goes, and a run that dies loses the lock with its process.
inline constexpr const char* kFolderLockFileName = ".quorlin.lock";

// A temporary file that has not changed for this long belongs to no live writer.
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// Takes the lock of the folder (the current folder when empty) without waiting: flock on POSIX,
// LockFileEx on Windows.
FolderLockAttempt LockLocalFolder(const std::filesystem::path& folder);

// Removes the folder's regular files that are named as temporary files are (IsTemporaryFileName)
// and have not changed for maxAge. Nothing else is touched; what cannot be removed stays.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                               std::filesystem::file_time_type::duration maxAge);

}  // namespace quorlin
