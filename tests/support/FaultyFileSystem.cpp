#include "support/FaultyFileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quorlin::test {
namespace {

bool Matches(const std::optional<FaultyFileSystem::Fault>& fault, const std::string& path)
{
    return fault && path.find(fault->pathContains) != std::string::npos;
}

class FaultyOutputFile final : public OutputFile {
public:
    FaultyOutputFile(std::unique_ptr<OutputFile> inner, std::optional<std::uint64_t> writeLimit,
                     bool failCommit, std::function<void()> afterFirstWrite,
                     std::function<void()> beforeCommit, std::function<void(bool)> afterCommit,
                     std::function<bool()> gone)
        : m_inner(std::move(inner)), m_writeLimit(writeLimit), m_failCommit(failCommit),
          m_afterFirstWrite(std::move(afterFirstWrite)), m_beforeCommit(std::move(beforeCommit)),
          m_afterCommit(std::move(afterCommit)), m_gone(std::move(gone))
    {}

    bool Write(std::string_view bytes) override
    {
        if (m_gone())
            return false;
        if (m_afterFirstWrite) {
            const bool written = m_inner->Write(bytes);
            std::exchange(m_afterFirstWrite, nullptr)();
            return written;
        }
        if (m_writeLimit && m_written + bytes.size() > *m_writeLimit) {
            // What fits goes through, the rest fails: a disk that fills in the middle of a write.
            m_inner->Write(bytes.substr(0, *m_writeLimit - m_written));
            m_written = *m_writeLimit;
            return false;
        }
        m_written += bytes.size();
        return m_inner->Write(bytes);
    }

    bool Commit() override
    {
        if (m_beforeCommit)
            m_beforeCommit();
        const bool committed = !m_failCommit && !m_gone() && m_inner->Commit();
        if (m_afterCommit)
            m_afterCommit(committed);
        return committed;
    }

private:
    std::unique_ptr<OutputFile> m_inner;
    std::optional<std::uint64_t> m_writeLimit;
    bool m_failCommit;
    std::function<void()> m_afterFirstWrite;
    std::function<void()> m_beforeCommit;
    std::function<void(bool)> m_afterCommit;
    std::function<bool()> m_gone;
    std::uint64_t m_written = 0;
};

class FaultyInputFile final : public InputFile {
public:
    FaultyInputFile(std::unique_ptr<InputFile> inner, std::uint64_t readLimit)
        : m_inner(std::move(inner)), m_readLimit(readLimit)
    {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        if (m_read >= m_readLimit)
            return -1;
        const std::ptrdiff_t count =
            m_inner->Read(buffer, std::min<std::uint64_t>(size, m_readLimit - m_read));
        if (count > 0)
            m_read += static_cast<std::uint64_t>(count);
        return count;
    }

    std::optional<std::uint64_t> Size() override { return m_inner->Size(); }

private:
    std::unique_ptr<InputFile> m_inner;
    std::uint64_t m_readLimit;
    std::uint64_t m_read = 0;
};

}  // namespace

void FaultyFileSystem::RemoveFolder(const std::string& folder)
{
    {
        const std::lock_guard lock(m_goneMutex);
        m_goneFolder = folder;
    }
    std::error_code ignored;  // on Windows the open files keep it there
    std::filesystem::remove_all(folder, ignored);
}

bool FaultyFileSystem::IsGone(const std::string& path) const
{
    const std::lock_guard lock(m_goneMutex);
    if (!m_goneFolder)
        return false;
    const auto [end, _] = std::mismatch(m_goneFolder->begin(), m_goneFolder->end(), path.begin(), path.end());
    return end == m_goneFolder->end();
}

bool FaultyFileSystem::IsFolder(const std::string& path)
{
    return !IsGone(path) && FileSystem::Local().IsFolder(path);
}

std::unique_ptr<InputFile> FaultyFileSystem::OpenInput(const std::string& path, OpenMode mode)
{
    if (IsGone(path))
        return nullptr;
    std::unique_ptr<InputFile> file = FileSystem::Local().OpenInput(path, mode);
    if (file && Matches(readFault, path))
        return std::make_unique<FaultyInputFile>(std::move(file), readFault->afterBytes);
    return file;
}

std::unique_ptr<OutputFile> FaultyFileSystem::CreateOutput(const std::string& target)
{
    if (beforeCreate)
        beforeCreate(target);
    if (IsGone(target) || (notWritable && target.find(*notWritable) != std::string::npos))
        return nullptr;
    std::unique_ptr<OutputFile> file = FileSystem::Local().CreateOutput(target);
    if (!file)
        return nullptr;
    std::optional<std::uint64_t> limit;
    if (Matches(writeFault, target))
        limit = writeFault->afterBytes;
    const bool failCommit = commitFault && target.find(*commitFault) != std::string::npos;
    std::function<void()> hook;
    if (afterFirstWrite)
        hook = [this, target] { afterFirstWrite(target); };
    std::function<void()> before;
    if (beforeCommit)
        before = [this, target] { beforeCommit(target); };
    std::function<void(bool)> after;
    if (afterCommit)
        after = [this, target](bool committed) { afterCommit(target, committed); };
    return std::make_unique<FaultyOutputFile>(std::move(file), limit, failCommit, std::move(hook),
                                              std::move(before), std::move(after),
                                              [this, target] { return IsGone(target); });
}

std::optional<std::vector<std::string>> FaultyFileSystem::ListFolder(const std::string& folder)
{
    if (IsGone(folder))
        return std::nullopt;
    return FileSystem::Local().ListFolder(folder);
}

FolderLockAttempt FaultyFileSystem::LockFolder(const std::string& folder)
{
    if (lockFault)
        return {*lockFault, nullptr};
    return FileSystem::Local().LockFolder(folder);
}

}  // namespace quorlin::test
