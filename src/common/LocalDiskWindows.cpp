#include "common/LocalDisk.h"

#include "common/SystemError.h"

#include <cerrno>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace quorlin::LocalDisk {
namespace {

namespace fs = std::filesystem;

std::string WindowsReason()
{
    return WindowsErrorMessage(GetLastError());
}

// Windows refuses to open or replace a file for as long as another process has it open without
// sharing (another run replacing the same MD5 companion, a reader, a virus scanner or the search
// indexer); those hold it for moments. Such a refusal is tried again for up to about two seconds
// before it counts; any other failure counts at once. Access denied counts as "in use" only where
// the caller has ruled out a read-only file (a replacement refuses a file that is being replaced
// with it). A replacement that could not rename its file into place (another run replacing the
// same file at that moment) leaves the temporary file whole and may already have removed the
// target, so it is tried again too: the next try then finds no target and the caller renames.
// Leaves GetLastError() as the last try set it.
template<typename Attempt> bool RetryWhileInUse(Attempt attempt, bool deniedMeansInUse = false)
{
    for (int tries = 0;; ++tries) {
        if (attempt())
            return true;
        const DWORD error = GetLastError();
        const bool inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
            error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
            error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 || (deniedMeansInUse && error == ERROR_ACCESS_DENIED);
        if (!inUse || tries == 100)
            return false;
        Sleep(20);
        SetLastError(error);
    }
}

}  // namespace

std::FILE* CreateNewFile(const fs::path& path, std::string& reason)
{
    // Exclusive by the open itself (_O_EXCL), not by fopen's "x": the C runtime the programs use
    // (msvcrt.dll) predates that flag, and a runtime that ignores it would open, and empty, a file
    // that is there already.
    const int descriptor = _wsopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                                   _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        reason = ErrnoReason();
        return nullptr;
    }
    std::FILE* file = _wfdopen(descriptor, L"wb");
    if (!file) {
        reason = ErrnoReason();
        _close(descriptor);
    }
    return file;
}

std::FILE* OpenRegularFile(const fs::path& path, OpenMode mode, std::string& reason)
{
    std::FILE* file = _wfopen(path.c_str(), mode == OpenMode::ReadUpdate ? L"r+b" : L"rb");
    if (!file) {
        reason = ErrnoReason();
        return nullptr;
    }
    struct _stat64 info {};
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        reason = "not a regular file";
        return nullptr;
    }
    return file;
}

std::size_t NameLimit(const fs::path&)
{
    return 255;  // UTF-16 units, on every file system that Windows writes
}

bool SyncToDisk(std::FILE* file)
{
    return _commit(_fileno(file)) == 0;
}

void StartWriteback(std::FILE*, std::uint64_t, std::uint64_t) {}

std::optional<std::uint64_t> OpenFileSize(std::FILE* file)
{
    struct _stat64 info {};
    if (_fstat64(_fileno(file), &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<ReplacedFile> FindReplacedFile(const fs::path& target, std::string& reason)
{
    ReplacedFile replaced;
    HANDLE handle = INVALID_HANDLE_VALUE;
    RetryWhileInUse([&] {
        handle =
            CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            reason = WindowsErrorMessage(error);
            return std::nullopt;  // read-only, denied, locked by another program
        }
        replaced.path = FollowLinks(target);
        return replaced;
    }
    std::wstring finalPath(32768, L'\0');  // the longest path Windows knows
    const DWORD length = GetFinalPathNameByHandleW(
        handle, finalPath.data(), static_cast<DWORD>(finalPath.size()), FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    finalPath.resize(length < finalPath.size() ? length : 0);
    replaced.path = finalPath.empty() ? target : fs::path(finalPath);
    const DWORD attributes = GetFileAttributesW(replaced.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = "the file is read-only";
        return std::nullopt;
    }
    replaced.exists = true;
    return replaced;
}

// ReplaceFileW keeps the replaced file's attributes and access rights.
void TakeOverMetadata(std::FILE*, const ReplacedFile&) {}

// Windows keeps the replaced file's attributes and access rights only through ReplaceFileW; a
// plain rename would give the new one the folder's.
bool ReplaceWith(const fs::path& temporary, const ReplacedFile& replaced, std::string& reason)
{
    if (replaced.exists &&
        RetryWhileInUse(
            [&] {
                return ReplaceFileW(replaced.path.c_str(), temporary.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                                    nullptr) != FALSE;
            },
            true))
        return true;
    if (replaced.exists && GetLastError() != ERROR_FILE_NOT_FOUND) {
        reason = WindowsReason();
        return false;  // the file is still there and could not be replaced: never clobber it
    }
    // No target (any more): another run may be putting its own file there at this moment, and a
    // rename onto a file being replaced is denied until that run is done.
    if (RetryWhileInUse(
            [&] {
                return MoveFileExW(temporary.c_str(), replaced.path.c_str(), MOVEFILE_REPLACE_EXISTING) !=
                    FALSE;
            },
            true))
        return true;
    reason = WindowsReason();
    return false;
}

bool RemoveReplacedFile(const fs::path& path, std::string& reason)
{
    if (RetryWhileInUse([&] { return DeleteFileW(path.c_str()) != FALSE; }, true))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return true;
    reason = WindowsErrorMessage(error);
    return false;
}

}  // namespace quorlin::LocalDisk
