/*
 * Does the disk work of reading and replacing files with POSIX calls. FindReplacedFile comes
 * first: its result tells TakeOverMetadata which owner and mode to copy and ReplaceWith which name
 * to rename over. TakeOverMetadata needs the new file still open, as it works on the descriptor.
 */
#include "common/LocalDisk.h"

#include "common/SystemError.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorlin::LocalDisk {

namespace fs = std::filesystem;

std::FILE* CreateNewFile(const fs::path& path, std::string& reason)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        reason = ErrnoReason();
    return file;
}

std::FILE* OpenRegularFile(const fs::path& path, OpenMode mode, std::string& reason)
{
    const int access = mode == OpenMode::ReadUpdate ? O_RDWR : O_RDONLY;
    const int descriptor = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        reason = ErrnoReason();
        return nullptr;
    }
    struct stat info {};
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* file = nullptr;
    // O_NONBLOCK was needed just for the open, so it is cleared before the stream is handed out.
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && flags != -1 &&
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(descriptor, mode == OpenMode::ReadUpdate ? "r+b" : "rb");
    if (!file) {
        // The reason is taken before close, which may change errno. The descriptor is closed here
        // because no stream took it over; after a successful fdopen, fclose does that.
        reason = S_ISREG(info.st_mode) ? ErrnoReason() : "not a regular file";
        close(descriptor);
    }
    return file;
}

std::size_t NameLimit(const fs::path& folder)
{
    // A bare file name has an empty parent path, which means the current folder.
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both on failure and when there is no fixed limit; NAME_MAX serves for
    // both.
    return limit > 0 ? static_cast<std::size_t>(limit) : static_cast<std::size_t>(NAME_MAX);
}

bool SyncToDisk(std::FILE* file)
{
#if defined(__linux__)
    // fdatasync still writes the file size, which is needed to read the data back, but may skip
    // the timestamps.
    return fdatasync(fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

void StartWriteback([[maybe_unused]] std::FILE* file, [[maybe_unused]] std::uint64_t offset,
                    [[maybe_unused]] std::uint64_t length)
{
#ifdef __linux__
    // The result is ignored because this is a head start and no guarantee; SyncToDisk decides
    // whether the bytes arrived.
    sync_file_range(fileno(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
#endif
}

std::optional<std::uint64_t> OpenFileSize(std::FILE* file)
{
    struct stat info {};
    if (fstat(fileno(file), &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<ReplacedFile> FindReplacedFile(const fs::path& target, std::string& reason)
{
    ReplacedFile replaced;
    // Without O_TRUNC nothing of the file changes; O_NONBLOCK keeps a FIFO from holding us up.
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT also comes from a link to a missing file; FollowLinks then gives the name to
        // create, and exists stays false.
        if (errno != ENOENT) {
            reason = ErrnoReason();
            return std::nullopt;
        }
        replaced.path = FollowLinks(target);
        return replaced;
    }
    struct stat info {};
    const bool known = fstat(fd, &info) == 0;
    if (!known)
        reason = ErrnoReason();
    close(fd);
    if (!known)
        return std::nullopt;
    replaced.path = FollowLinks(target);
    replaced.exists = true;
    replaced.owner = info.st_uid;
    replaced.group = info.st_gid;
    // Keeps the permission, set-ID and sticky bits and drops the file type, which fchmod does not
    // take.
    replaced.mode = info.st_mode & 07777;
    return replaced;
}

// The owner and group where this process may set them (root; a member of the group for the
// group), then the permission bits, set after the owner because a change of owner clears the
// set-ID bits.
void TakeOverMetadata(std::FILE* file, const ReplacedFile& replaced)
{
    if (!replaced.exists)
        return;
    const int fd = fileno(file);
    // An ordinary user may not give a file away, so the first call fails for another owner's file;
    // the second leaves the owner alone with -1 and tries the group.
    if (fchown(fd, static_cast<uid_t>(replaced.owner), static_cast<gid_t>(replaced.group)) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(replaced.group));  // the file is ours
    (void)!fchmod(fd, static_cast<mode_t>(replaced.mode));
}

bool ReplaceWith(const fs::path& temporary, const ReplacedFile& replaced, std::string& reason)
{
    std::error_code error;
    // rename swaps the name in one step, but only within one file system, so the temporary file
    // must be on the target's.
    fs::rename(temporary, replaced.path, error);
    if (error)
        reason = ErrnoMessage(error.value());
    return !error;
}

bool RemoveReplacedFile(const fs::path& path, std::string& reason)
{
    // A name that was already free counts as success.
    if (unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    reason = ErrnoReason();
    return false;
}

}  // namespace quorlin::LocalDisk
