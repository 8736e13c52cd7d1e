#include "common/LocalFileSystem.h"

#include "common/LocalFolderLock.h"
#include "common/NativePath.h"
#include "common/SystemError.h"
#include "common/TemporaryName.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorlin {
namespace {

namespace fs = std::filesystem;

// Why the last OpenInput or CreateOutput of this thread gave nothing (FileSystem::FailureReason).
thread_local std::string t_failure;

// The reason that a failed call of the C library left in errno.
std::string ErrnoReason()
{
    return ErrnoMessage(errno);
}

#ifdef _WIN32
std::string WindowsReason()
{
    return WindowsErrorMessage(GetLastError());
}
#endif

std::FILE* OpenFile(const fs::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

// Opens a regular file for reading, and nothing else: a FIFO, a device such as /dev/zero or a
// folder has no end that a reader can rely on reaching. The kind is checked on the opened file,
// so a name swapped in between cannot slip through, and the open itself cannot block on a FIFO
// that no one writes to.
std::FILE* OpenRegularFile(const fs::path& path, OpenMode mode)
{
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), mode == OpenMode::ReadUpdate ? L"r+b" : L"rb");
    if (!file) {
        t_failure = ErrnoReason();
        return nullptr;
    }
    struct _stat64 info {};
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        t_failure = "not a regular file";
        return nullptr;
    }
    return file;
#else
    const int access = mode == OpenMode::ReadUpdate ? O_RDWR : O_RDONLY;
    const int descriptor = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        t_failure = ErrnoReason();
        return nullptr;
    }
    struct stat info {};
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* file = nullptr;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && flags != -1 &&
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(descriptor, mode == OpenMode::ReadUpdate ? "r+b" : "rb");
    if (!file) {
        t_failure = S_ISREG(info.st_mode) ? ErrnoReason() : "not a regular file";
        close(descriptor);
    }
    return file;
#endif
}

// The longest file name the folder takes, in the units of the platform's names.
std::size_t NameLimit([[maybe_unused]] const fs::path& folder)
{
#ifdef _WIN32
    return 255;  // UTF-16 units, on every file system that Windows writes
#else
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : static_cast<std::size_t>(NAME_MAX);
#endif
}

bool SyncToDisk(std::FILE* file)
{
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#elif defined(__linux__)
    return fdatasync(fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Asks the system to start writing a range to disk now, without waiting, so that the sync at the
// end finds most of a large file already written while the caller was busy with the next piece.
void StartWriteback([[maybe_unused]] std::FILE* file, [[maybe_unused]] std::uint64_t offset,
                    [[maybe_unused]] std::uint64_t length)
{
#ifdef __linux__
    sync_file_range(fileno(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
#endif
}

std::optional<std::uint64_t> OpenFileSize(std::FILE* file)
{
#ifdef _WIN32
    struct _stat64 info {};
    if (_fstat64(_fileno(file), &info) != 0)
        return std::nullopt;
#else
    struct stat info {};
    if (fstat(fileno(file), &info) != 0)
        return std::nullopt;
#endif
    return static_cast<std::uint64_t>(info.st_size);
}

class LocalInputFile final : public InputFile {
public:
    explicit LocalInputFile(std::FILE* file) : m_file(file), m_size(OpenFileSize(file)) {}
    ~LocalInputFile() override { std::fclose(m_file); }
    LocalInputFile(const LocalInputFile&) = delete;
    LocalInputFile& operator=(const LocalInputFile&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::fread(buffer, 1, size, m_file);
        if (count == 0 && std::ferror(m_file)) {
            t_failure = ErrnoReason();
            return -1;
        }
        return static_cast<std::ptrdiff_t>(count);
    }

    std::optional<std::uint64_t> Size() override { return m_size; }

private:
    std::FILE* m_file;
    std::optional<std::uint64_t> m_size;
};

#ifdef _WIN32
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
#endif

// The file that writing a target replaces, as an open of the target for writing finds it.
struct ReplacedFile {
    fs::path path;  // the target, or the file its symbolic links lead to
    bool exists = false;  // false: a new file, with the ordinary mode for this user
#ifndef _WIN32
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
#endif
};

// Follows a chain of symbolic links to the name that an open would write, so that the link stays
// and the file it names is replaced; a link to nothing names the file to make. Relative links are
// taken from the link's own folder.
fs::path FollowLinks(fs::path path)
{
    for (int hop = 0; hop < 40; ++hop) {  // the system's own limit is of this order
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return path;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// Whether this user could open the target for writing, as a plain open for writing would, and
// what it would replace. The rename that replaces a file needs only the folder's permission, so
// without this a read-only file, or another user's, would be replaced all the same. Nothing when
// the open would be refused; a target that does not exist yet is a new file.
std::optional<ReplacedFile> FindReplacedFile(const fs::path& target)
{
    ReplacedFile replaced;
#ifdef _WIN32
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
            t_failure = WindowsErrorMessage(error);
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
        t_failure = "the file is read-only";
        return std::nullopt;
    }
    replaced.exists = true;
#else
    // Without O_TRUNC nothing of the file changes; O_NONBLOCK keeps a FIFO from holding us up.
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            t_failure = ErrnoReason();
            return std::nullopt;
        }
        replaced.path = FollowLinks(target);
        return replaced;
    }
    struct stat info {};
    const bool known = fstat(fd, &info) == 0;
    if (!known)
        t_failure = ErrnoReason();
    close(fd);
    if (!known)
        return std::nullopt;
    replaced.path = FollowLinks(target);
    replaced.exists = true;
    replaced.owner = info.st_uid;
    replaced.group = info.st_gid;
    replaced.mode = info.st_mode & 07777;
#endif
    return replaced;
}

// Gives the written file what the replaced one had: its owner and group where this process may
// set them (root; a member of the group for the group), then its permission bits, set after the
// owner because a change of owner clears the set-ID bits.
void TakeOverMetadata([[maybe_unused]] std::FILE* file, [[maybe_unused]] const ReplacedFile& replaced)
{
#ifndef _WIN32
    if (!replaced.exists)
        return;
    const int fd = fileno(file);
    if (fchown(fd, replaced.owner, replaced.group) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), replaced.group);  // not allowed: the file is ours
    (void)!fchmod(fd, replaced.mode);
#endif
}

// Puts the written file in the replaced one's place. Windows keeps the replaced file's attributes
// and access rights only through ReplaceFileW; a plain rename would give the new one the folder's.
bool ReplaceWith(const fs::path& temporary, const ReplacedFile& replaced, std::string& reason)
{
#ifdef _WIN32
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
#else
    std::error_code error;
    fs::rename(temporary, replaced.path, error);
    if (error)
        reason = ErrnoMessage(error.value());
    return !error;
#endif
}

// Removes the file that a commit would replace; true when the name is free afterwards.
bool RemoveReplacedFile(const fs::path& path, std::string& reason)
{
#ifdef _WIN32
    if (RetryWhileInUse([&] { return DeleteFileW(path.c_str()) != FALSE; }, true))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return true;
    reason = WindowsErrorMessage(error);
    return false;
#else
    if (unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    reason = ErrnoReason();
    return false;
#endif
}

class LocalOutputFile final : public OutputFile {
public:
    LocalOutputFile(std::FILE* file, fs::path temporary, ReplacedFile target)
        : m_file(file), m_temporary(std::move(temporary)), m_target(std::move(target))
    {}
    ~LocalOutputFile() override
    {
        if (m_file)
            std::fclose(m_file);
        if (!m_committed) {
            std::error_code ignored;
            fs::remove(m_temporary, ignored);
        }
    }
    LocalOutputFile(const LocalOutputFile&) = delete;
    LocalOutputFile& operator=(const LocalOutputFile&) = delete;

    bool Write(std::string_view bytes) override
    {
        if (!m_file || m_failed)
            return false;
        if (bytes.empty())
            return true;
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
            m_reason = ErrnoReason();
            m_failed = true;
            return false;
        }
        StartWriteback(m_file, m_written, bytes.size());
        m_written += bytes.size();
        return true;
    }

    bool Seal() override
    {
        if (m_sealed)
            return true;
        if (!m_file || m_failed)
            return false;
        TakeOverMetadata(m_file, m_target);
        bool ok = std::fflush(m_file) == 0 && SyncToDisk(m_file);
        if (!ok)
            m_reason = ErrnoReason();
        if (std::fclose(m_file) != 0 && ok) {
            m_reason = ErrnoReason();
            ok = false;
        }
        m_file = nullptr;
        m_failed = !ok;
        m_sealed = ok;
        return ok;
    }

    bool RemoveTarget() override
    {
        if (!m_target.exists)
            return true;
        if (!RemoveReplacedFile(m_target.path, m_reason))
            return false;
        m_target.exists = false;  // the commit now makes a new file under the name
        return true;
    }

    bool Commit() override
    {
        if (!Seal())
            return false;
        m_committed = ReplaceWith(m_temporary, m_target, m_reason);
        return m_committed;
    }

    std::string FailureReason() const override { return m_reason; }

private:
    std::FILE* m_file;
    fs::path m_temporary;
    ReplacedFile m_target;
    std::uint64_t m_written = 0;
    bool m_failed = false;
    bool m_sealed = false;
    bool m_committed = false;
    std::string m_reason;
};

// A name beside the target that no reader takes for the target's kind of file: hidden, and
// ending in ".tmp" rather than in the target's extension.
fs::path TemporaryNameFor(const fs::path& target, std::mt19937& random)
{
    const fs::path folder = target.parent_path();
    return folder /
        TemporaryFileName(target.filename(), static_cast<std::uint32_t>(random()), NameLimit(folder));
}

// The system takes a path up to its first NUL character: one with a NUL inside would name another
// file than the one asked for.
bool IsUsablePath(const std::string& path)
{
    return path.find('\0') == std::string::npos;
}

}  // namespace

bool LocalFileSystem::IsFolder(const std::string& path)
{
    if (!IsUsablePath(path))
        return false;
    std::error_code error;
    return fs::is_directory(NativePath(path), error);
}

std::unique_ptr<InputFile> LocalFileSystem::OpenInput(const std::string& path, OpenMode mode)
{
    t_failure.clear();
    if (!IsUsablePath(path)) {
        t_failure = "the path holds a NUL character";
        return nullptr;
    }
    std::FILE* file = OpenRegularFile(NativePath(path), mode);
    if (!file)
        return nullptr;
    // The callers read in large pieces or buffer themselves; a second buffer would only copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return std::make_unique<LocalInputFile>(file);
}

std::unique_ptr<OutputFile> LocalFileSystem::CreateOutput(const std::string& target)
{
    t_failure.clear();
    if (!IsUsablePath(target)) {
        t_failure = "the path holds a NUL character";
        return nullptr;
    }
    const fs::path targetPath = NativePath(target);
    std::error_code error;
    if (targetPath.filename().empty() || fs::is_directory(targetPath, error)) {
        t_failure = "a folder has that name";
        return nullptr;
    }
    std::optional<ReplacedFile> replaced = FindReplacedFile(targetPath);
    if (!replaced)
        return nullptr;

    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path temporary = TemporaryNameFor(replaced->path, random);
        // "x": never open a file that exists already, whoever made it.
        if (std::FILE* file = OpenFile(temporary, "wbx")) {
            std::setvbuf(file, nullptr, _IONBF, 0);  // the writers hand over large pieces
            return std::make_unique<LocalOutputFile>(file, std::move(temporary), std::move(*replaced));
        }
        const std::string reason = ErrnoReason();
        if (!fs::exists(temporary, error)) {
            t_failure = reason;
            return nullptr;  // not a name clash: the folder cannot take the file
        }
    }
    return nullptr;
}

std::optional<std::vector<std::string>> LocalFileSystem::ListFolder(const std::string& folder)
{
    if (!IsUsablePath(folder))
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : NativePath(folder), error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    while (it != fs::directory_iterator()) {
        names.push_back(Utf8Path(it->path().filename()));
        if (it.increment(error); error)
            return std::nullopt;
    }
    return names;
}

FolderLockAttempt LocalFileSystem::LockFolder(const std::string& folder)
{
    if (!IsUsablePath(folder))
        return {FolderLockState::Refused, nullptr, "the path holds a NUL character"};
    const fs::path path = NativePath(folder);
    FolderLockAttempt attempt = LockLocalFolder(path);
    if (attempt.state == FolderLockState::Held)
        RemoveStaleTemporaryFiles(path, kStaleTemporaryAge);
    return attempt;
}

std::string LocalFileSystem::FailureReason()
{
    return t_failure;
}

FileSystem& FileSystem::Local()
{
    static LocalFileSystem instance;
    return instance;
}

}  // namespace quorlin
