#include "common/LocalFolderLock.h"

#include "common/TemporaryName.h"

#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace quorlin {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32

class WindowsFolderLock final : public FolderLock {
public:
    explicit WindowsFolderLock(HANDLE file) : m_file(file) {}
    ~WindowsFolderLock() override
    {
        OVERLAPPED whole{};
        UnlockFileEx(m_file, 0, 1, 0, &whole);
        CloseHandle(m_file);
    }
    WindowsFolderLock(const WindowsFolderLock&) = delete;
    WindowsFolderLock& operator=(const WindowsFolderLock&) = delete;

private:
    HANDLE m_file;
};

#else

class PosixFolderLock final : public FolderLock {
public:
    explicit PosixFolderLock(int descriptor) : m_descriptor(descriptor) {}
    ~PosixFolderLock() override { close(m_descriptor); }  // closing releases the lock
    PosixFolderLock(const PosixFolderLock&) = delete;
    PosixFolderLock& operator=(const PosixFolderLock&) = delete;

private:
    int m_descriptor;
};

#endif

}  // namespace

FolderLockAttempt LockLocalFolder(const fs::path& folder)
{
    const fs::path file = (folder.empty() ? fs::path(".") : folder) / kFolderLockFileName;
#ifdef _WIN32
    // Every kind of sharing, so that a second run can open the file and learn that it is locked.
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {FolderLockState::NotTaken, nullptr};
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return {error == ERROR_LOCK_VIOLATION ? FolderLockState::Busy : FolderLockState::NotTaken, nullptr};
    }
    return {FolderLockState::Held, std::make_unique<WindowsFolderLock>(handle)};
#else
    // Read-only is enough for flock, and lets runs of other users who share the folder take it.
    // No link is followed and nothing planted there can block the open.
    const int descriptor =
        open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (descriptor < 0)
        return {FolderLockState::NotTaken, nullptr};
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        return {error == EWOULDBLOCK ? FolderLockState::Busy : FolderLockState::NotTaken, nullptr};
    }
    return {FolderLockState::Held, std::make_unique<PosixFolderLock>(descriptor)};
#endif
}

void RemoveStaleTemporaryFiles(const fs::path& folder, fs::file_time_type::duration maxAge)
{
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    const fs::file_time_type before = fs::file_time_type::clock::now() - maxAge;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        std::error_code ignored;
        if (!IsTemporaryFileName(path.filename()) || !fs::is_regular_file(fs::symlink_status(path, ignored)))
            continue;
        const fs::file_time_type changed = fs::last_write_time(path, ignored);
        if (!ignored && changed < before)
            fs::remove(path, ignored);
    }
}

}  // namespace quorlin
