#pragma once

#include "common/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace quorlin {

// The file that writing a target replaces, as an open of the target for writing finds it.
struct ReplacedFile {
    std::filesystem::path path;  // the target, or the file its symbolic links lead to
    bool exists = false;  // false: a new file, with the ordinary mode for this user
    // What a replacement takes over on POSIX systems (Windows keeps them through ReplaceFileW).
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;
};

// What the machine's file system (LocalFileSystem) asks of the operating system, with one source
// file per platform (LocalDiskPosix.cpp, LocalDiskWindows.cpp). A call that fails leaves the
// system's reason in `reason`.
namespace LocalDisk {

// A new file, never one that exists already, whoever made it; for writing, unbuffered.
std::FILE* CreateNewFile(const std::filesystem::path& path, std::string& reason);

// Opens a regular file for reading, and nothing else: a FIFO, a device such as /dev/zero or a
// folder has no end that a reader can rely on reaching. The kind is checked on the opened file, so
// a name swapped in between cannot slip through, and the open itself cannot block on a FIFO that
// no one writes to.
std::FILE* OpenRegularFile(const std::filesystem::path& path, OpenMode mode, std::string& reason);

// The longest file name the folder takes, in the units of the platform's names.
std::size_t NameLimit(const std::filesystem::path& folder);

// Every byte written to the file, on the disk.
bool SyncToDisk(std::FILE* file);

// Asks the system to start writing a range to disk now, without waiting, so that the sync at the
// end finds most of a large file already written while the caller was busy with the next piece.
void StartWriteback(std::FILE* file, std::uint64_t offset, std::uint64_t length);

std::optional<std::uint64_t> OpenFileSize(std::FILE* file);

// Whether this user could open the target for writing, as a plain open for writing would, and
// what it would replace. The rename that replaces a file needs only the folder's permission, so
// without this a read-only file, or another user's, would be replaced all the same. Nothing when
// the open would be refused; a target that does not exist yet is a new file.
std::optional<ReplacedFile> FindReplacedFile(const std::filesystem::path& target, std::string& reason);

// Gives the written file what the replaced one had, where the platform needs it done by hand.
void TakeOverMetadata(std::FILE* file, const ReplacedFile& replaced);

// Puts the written file in the replaced one's place.
bool ReplaceWith(const std::filesystem::path& temporary, const ReplacedFile& replaced, std::string& reason);

// Removes the file that a commit would replace; true when the name is free afterwards.
bool RemoveReplacedFile(const std::filesystem::path& path, std::string& reason);

// Follows a chain of symbolic links to the name that an open would write, so that the link stays
// and the file it names is replaced; a link to nothing names the file to make. Relative links are
// taken from the link's own folder.
std::filesystem::path FollowLinks(std::filesystem::path path);

// The reason that a failed call of the C library left in errno.
std::string ErrnoReason();

}  // namespace LocalDisk
}  // namespace quorlin
