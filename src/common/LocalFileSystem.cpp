/*
 * Reads, writes, lists and locks what is on the local disk, with each output written under a
 * temporary name until its commit. CreateOutput finds the file that the target leads to, makes a
 * temporary file beside it and hands both to a LocalOutputFile, which writes, seals and finally
 * replaces. Failures to open, create or read go into a string kept per thread, which FailureReason
 * returns; an output keeps its own reason for what fails later.
 */
#include "common/LocalFileSystem.h"

#include "common/LocalFolderLock.h"
#include "common/NativePath.h"
#include "common/TemporaryName.h"

#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

namespace quorlin {
namespace {

namespace fs = std::filesystem;
using LocalDisk::ErrnoReason;

// Why the last OpenInput or CreateOutput of this thread gave nothing (FileSystem::FailureReason).
thread_local std::string t_failure;

class LocalInputFile final : public InputFile {
public:
    // Takes over the file. The size is asked for once, here, so Size() does not follow a file that
    // grows while it is read.
    explicit LocalInputFile(std::FILE* file) : m_file(file), m_size(LocalDisk::OpenFileSize(file)) {}
    ~LocalInputFile() override { std::fclose(m_file); }
    LocalInputFile(const LocalInputFile&) = delete;
    LocalInputFile& operator=(const LocalInputFile&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::fread(buffer, 1, size, m_file);
        // An error after some bytes still returns those bytes. The stream's error flag stays set,
        // so the next call that gets nothing returns -1 instead of 0, the end of the file.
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

// Goes one way: open, sealed, committed. A failed write or seal is final: nothing more is written,
// Commit refuses, and the destructor removes the temporary file.
class LocalOutputFile final : public OutputFile {
public:
    LocalOutputFile(std::FILE* file, fs::path temporary, ReplacedFile target,
                    LocalFileSystem::CommitSteps& steps)
        : m_file(file), m_temporary(std::move(temporary)), m_target(std::move(target)), m_steps(steps)
    {}
    ~LocalOutputFile() override
    {
        // Closed before the removal, because Windows does not delete a file that stdio still holds
        // open. After Seal the pointer is null and there is nothing left to close.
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
        // m_written is still the offset at which this piece began: pieces of 4096 and 100 bytes
        // are passed on as (0, 4096) and (4096, 100).
        LocalDisk::StartWriteback(m_file, m_written, bytes.size());
        m_written += bytes.size();
        return true;
    }

    bool Seal() override
    {
        // Commit seals too, so a caller may seal early to learn of a full disk and commit later.
        if (m_sealed)
            return true;
        if (!m_file || m_failed)
            return false;
        // Needs the open file, so it cannot wait until after fclose.
        LocalDisk::TakeOverMetadata(m_file, m_target);
        // The flush comes first, since a sync reaches only what stdio has already handed to the
        // system.
        bool ok = std::fflush(m_file) == 0 && m_steps.Sync(m_file);
        if (!ok)
            m_reason = ErrnoReason();
        // Closes even after a failure, but then keeps the first reason. The stream is unusable
        // whatever fclose returns, hence the null pointer below.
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
        if (!LocalDisk::RemoveReplacedFile(m_target.path, m_reason))
            return false;
        m_target.exists = false;  // the commit now makes a new file under the name
        return true;
    }

    bool Commit() override
    {
        if (!Seal())
            return false;
        // A failed replacement leaves the file sealed, so Commit may be called again and goes
        // straight to this step.
        m_committed = m_steps.Replace(m_temporary, m_target, m_reason);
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
    LocalFileSystem::CommitSteps& m_steps;
};

// A name beside the target that no reader takes for the target's kind of file: hidden, and
// ending in ".tmp" rather than in the target's extension.
fs::path TemporaryNameFor(const fs::path& target, std::mt19937& random)
{
    // The same folder keeps both names on one file system, which a rename cannot leave.
    const fs::path folder = target.parent_path();
    return folder /
        TemporaryFileName(target.filename(), static_cast<std::uint32_t>(random()),
                          LocalDisk::NameLimit(folder));
}

// The system takes a path up to its first NUL character: one with a NUL inside would name another
// file than the one asked for.
bool IsUsablePath(const std::string& path)
{
    return path.find('\0') == std::string::npos;
}

LocalFileSystem::CommitSteps& SystemCommitSteps()
{
    static LocalFileSystem::CommitSteps steps;
    return steps;
}

}  // namespace

LocalFileSystem::LocalFileSystem() : m_steps(SystemCommitSteps()) {}

// The steps are kept by reference, here and in each output, so they must outlive both.
LocalFileSystem::LocalFileSystem(CommitSteps& steps) : m_steps(steps) {}

bool LocalFileSystem::IsFolder(const std::string& path)
{
    if (!IsUsablePath(path))
        return false;
    std::error_code error;
    return fs::is_directory(NativePath(path), error);
}

PathKind LocalFileSystem::KindOfPath(const std::string& path)
{
    if (!IsUsablePath(path))
        return PathKind::Other;
    std::error_code error;
    // Links are followed, so a dangling one is Missing. A status that cannot be read is Other, so
    // that it does not pass for a free name.
    switch (fs::status(NativePath(path), error).type()) {
    case fs::file_type::not_found: return PathKind::Missing;
    case fs::file_type::directory: return PathKind::Folder;
    default: return PathKind::Other;
    }
}

std::unique_ptr<InputFile> LocalFileSystem::OpenInput(const std::string& path, OpenMode mode)
{
    t_failure.clear();
    if (!IsUsablePath(path)) {
        t_failure = "the path holds a NUL character";
        return nullptr;
    }
    std::FILE* file = LocalDisk::OpenRegularFile(NativePath(path), mode, t_failure);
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
    // A path such as "out/" has an empty filename and is refused even when no such folder exists.
    if (targetPath.filename().empty() || fs::is_directory(targetPath, error)) {
        t_failure = "a folder has that name";
        return nullptr;
    }
    std::optional<ReplacedFile> replaced = LocalDisk::FindReplacedFile(targetPath, t_failure);
    if (!replaced)
        return nullptr;

    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Built from the resolved path and not from the name asked for: where that is a link, the
        // file behind it is replaced and the link stays.
        fs::path temporary = TemporaryNameFor(replaced->path, random);
        std::string reason;
        if (std::FILE* file = LocalDisk::CreateNewFile(temporary, reason)) {
            std::setvbuf(file, nullptr, _IONBF, 0);  // the writers hand over large pieces
            return std::make_unique<LocalOutputFile>(file, std::move(temporary), std::move(*replaced),
                                                     m_steps);
        }
        // If the name exists, the loop draws another number.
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
        // A failed increment turns the iterator into the end, so without this check a listing cut
        // short would pass for a complete one.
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
    // Only the holder of the lock cleans up, and a temporary file changed 30 minutes ago still
    // stays.
    if (attempt.state == FolderLockState::Held)
        RemoveStaleTemporaryFiles(path, kStaleTemporaryAge);
    return attempt;
}

std::string LocalFileSystem::FailureReason()
{
    // Ask on the thread that failed and before its next OpenInput or CreateOutput, which clear the
    // text.
    return t_failure;
}

FileSystem& FileSystem::Local()
{
    static LocalFileSystem instance;
    return instance;
}

}  // namespace quorlin
