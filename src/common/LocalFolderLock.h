#pragma once

#include "common/FileSystem.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace quorlin {

// The file whose advisory lock marks the run that writes into a folder: hidden, and neither a
// schedule nor a companion, so the ad insertion system passes it by. It is there only while a run
// holds it: the holder removes it before it lets the lock go, and a run that finds, once it holds
// the lock, that the name no longer leads to the file it locked starts again with the new one.
inline constexpr const char* kFolderLockFileName = ".quorlin.lock";

// A temporary file that has not changed for this long belongs to no live writer.
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// Takes the lock of the folder (the current folder when empty) without waiting: flock on POSIX,
// LockFileEx on Windows. Refused, with the reason, when anything but a missing or read-only folder
// or a file system without locks stops it. afterOpen runs each time the lock file has been opened
// and is about to be locked, where another run may let go of it and remove it (for tests).
FolderLockAttempt LockLocalFolder(const std::filesystem::path& folder,
                                  const std::function<void()>& afterOpen = {});

// The platforms' refusal of a lock, and the reason when the lock file is not a plain file.
FolderLockAttempt RefusedLock(std::string reason);
std::string LockFileIs(const char* what);

// Removes what killed runs of this program certainly left in the folder: regular files named as
// its temporary files are (TemporaryFileName) for a schedule or a companion, owned by the user
// running, that have not changed for maxAge. Nothing else is touched; what cannot be removed stays.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                               std::filesystem::file_time_type::duration maxAge);

// Whether the user running owns the file (the platform part of the clean-up).
bool IsOwnedByCurrentUser(const std::filesystem::path& file);

}  // namespace quorlin
