#include "common/LocalFolderLock.h"

#include "common/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlin {
namespace {

namespace fs = std::filesystem;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the file that is open (and not to a link, or to a file that
// another run made after this one's was removed).
bool NamesOpenFile(const fs::path& file, int descriptor)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && lstat(file.c_str(), &named) == 0 && SameFile(opened, named);
}

class PosixFolderLock final : public FolderLock {
public:
    PosixFolderLock(int descriptor, fs::path file) : m_descriptor(descriptor), m_file(std::move(file)) {}
    ~PosixFolderLock() override
    {
        // Removed while still locked, so that a run waiting on this file finds, once it has the lock,
        // that the name leads nowhere and starts again.
        if (NamesOpenFile(m_file, m_descriptor))
            unlink(m_file.c_str());
        close(m_descriptor);  // closing releases the lock
    }
    PosixFolderLock(const PosixFolderLock&) = delete;
    PosixFolderLock& operator=(const PosixFolderLock&) = delete;

private:
    int m_descriptor;
    fs::path m_file;
};

}  // namespace

FolderLockAttempt LockLocalFolder(const fs::path& folder, const std::function<void()>& afterOpen)
{
    const fs::path directory = folder.empty() ? fs::path(".") : folder;
    const fs::path file = directory / kFolderLockFileName;
    // A holder removes the file as it lets go; a run that opened it just before then gets the lock
    // of a file that no longer has the name, and tries again. A few tries are plenty.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Read-only is enough for flock, and lets runs of other users who share the folder take
        // it. No link is followed and nothing planted there can block the open.
        const int descriptor =
            open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
        if (descriptor < 0) {
            const int error = errno;
            // No folder, or one this user cannot write to: nothing can be written there either, and
            // the writes say so in the run's own words.
            if (error == ENOENT || error == ENOTDIR || error == EROFS ||
                ((error == EACCES || error == EPERM) && access(directory.c_str(), W_OK | X_OK) != 0))
                return {};
            if (error == ELOOP)
                return RefusedLock(LockFileIs("a symbolic link"));
            if (error == EISDIR)
                return RefusedLock(LockFileIs("a folder"));
            return RefusedLock(std::string(kFolderLockFileName) + ": " + ErrnoMessage(error));
        }
        struct stat opened {};
        if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(descriptor);
            return RefusedLock(LockFileIs("not a plain file"));
        }
        if (afterOpen)
            afterOpen();
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(descriptor);
            if (error == EWOULDBLOCK)
                return {FolderLockState::Busy, nullptr, {}};
            if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS)
                return {};  // a file system that offers no locks at all
            return RefusedLock(std::string(kFolderLockFileName) + ": " + ErrnoMessage(error));
        }
        if (NamesOpenFile(file, descriptor))
            return {FolderLockState::Held, std::make_unique<PosixFolderLock>(descriptor, file), {}};
        close(descriptor);
    }
    return RefusedLock(LockFileIs("replaced again and again"));
}

bool IsOwnedByCurrentUser(const fs::path& file)
{
    struct stat info {};
    return lstat(file.c_str(), &info) == 0 && info.st_uid == geteuid();
}

}  // namespace quorlin
