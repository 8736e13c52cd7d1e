#include "common/LocalFolderLock.h"

#include "common/SystemError.h"
#include "common/WindowsApi.h"

#include <string>
#include <vector>

#include <aclapi.h>

namespace quorlin {
namespace {

namespace fs = std::filesystem;

// Every kind of sharing, so that a second run can open the file and learn that it is locked, and
// the holder can remove it while others have it open. The link itself is opened, never its target.
HANDLE OpenLockFile(const fs::path& file, DWORD creation)
{
    return CreateFileW(file.c_str(), creation == OPEN_ALWAYS ? GENERIC_READ : FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, creation,
                       FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
        a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the name still leads to the open file, and not to one that another run made after this
// one's was removed.
bool NamesOpenFile(const fs::path& file, HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION opened{};
    if (!GetFileInformationByHandle(handle, &opened))
        return false;
    const HANDLE named = OpenLockFile(file, OPEN_EXISTING);
    if (named == INVALID_HANDLE_VALUE)
        return false;  // gone, or waiting to be deleted
    BY_HANDLE_FILE_INFORMATION info{};
    const bool same = GetFileInformationByHandle(named, &info) && SameFile(opened, info);
    CloseHandle(named);
    return same;
}

class WindowsFolderLock final : public FolderLock {
public:
    WindowsFolderLock(HANDLE file, fs::path path) : m_file(file), m_path(std::move(path)) {}
    ~WindowsFolderLock() override
    {
        // Removed while still locked: a run that opened it meanwhile finds, once it has the lock,
        // that the name no longer leads to its file, and starts again.
        if (NamesOpenFile(m_path, m_file))
            DeleteFileW(m_path.c_str());
        OVERLAPPED whole{};
        UnlockFileEx(m_file, 0, 1, 0, &whole);
        CloseHandle(m_file);
    }
    WindowsFolderLock(const WindowsFolderLock&) = delete;
    WindowsFolderLock& operator=(const WindowsFolderLock&) = delete;

private:
    HANDLE m_file;
    fs::path m_path;
};

}  // namespace

FolderLockAttempt LockLocalFolder(const fs::path& folder, const std::function<void()>& afterOpen)
{
    const fs::path file = (folder.empty() ? fs::path(".") : folder) / kFolderLockFileName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE handle = OpenLockFile(file, OPEN_ALWAYS);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
                error == ERROR_WRITE_PROTECT || error == ERROR_INVALID_NAME)
                return {};  // no folder, or one that cannot be written: the writes will say so
            if (error != ERROR_ACCESS_DENIED)
                return RefusedLock(std::string(kFolderLockFileName) + ": " + WindowsErrorMessage(error));
            const DWORD attributes = GetFileAttributesW(file.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
                return {};  // a folder this user may not write to
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return RefusedLock(LockFileIs("a folder"));
            // A file that its last holder has just removed stays out of reach until every run that
            // had it open lets go, which takes moments.
            Sleep(20);
            continue;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(handle, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            CloseHandle(handle);
            return RefusedLock(LockFileIs("a link or a folder"));
        }
        if (afterOpen)
            afterOpen();
        OVERLAPPED whole{};
        if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            if (error == ERROR_LOCK_VIOLATION)
                return {FolderLockState::Busy, nullptr, {}};
            if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
                return {};  // a file system that offers no locks at all
            return RefusedLock(std::string(kFolderLockFileName) + ": " + WindowsErrorMessage(error));
        }
        if (NamesOpenFile(file, handle))
            return {FolderLockState::Held, std::make_unique<WindowsFolderLock>(handle, file), {}};
        UnlockFileEx(handle, 0, 1, 0, &whole);
        CloseHandle(handle);
    }
    return RefusedLock(LockFileIs("out of reach"));
}

bool IsOwnedByCurrentUser(const fs::path& file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool ours = false;
    HANDLE token = nullptr;
    if (owner && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        // The user, and the owner that this process gives what it makes (the Administrators group
        // for an elevated administrator).
        for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
            DWORD size = 0;
            GetTokenInformation(token, kind, nullptr, 0, &size);
            std::vector<unsigned char> buffer(size);
            if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size))
                continue;
            const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                               : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
            ours = ours || EqualSid(owner, sid);
        }
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return ours;
}

}  // namespace quorlin
