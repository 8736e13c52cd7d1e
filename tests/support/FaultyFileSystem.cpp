/*
 * Passes file work to the machine's file system and makes chosen calls fail on the way. Opening or
 * creating a file first checks for a removed folder and a refused path, then may wrap the real
 * file in a class that counts bytes. An output file keeps a reference to the file system that made
 * it and asks it again at each step, so a hook can change what happens to a file already open.
 * That file system must therefore outlive its output files.
 */
#include "support/FaultyFileSystem.h"

#include "support/PathPart.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quorlin::test {
namespace {

bool Matches(const std::optional<FaultyFileSystem::Fault>& fault, const std::string& path)
{
    return fault && PathContains(path, fault->pathContains);
}

class FaultyOutputFile final : public OutputFile {
public:
    FaultyOutputFile(std::unique_ptr<OutputFile> inner, FaultyFileSystem& owner, std::string target)
        : m_inner(std::move(inner)), m_owner(owner), m_target(std::move(target))
    {
        // The limit is copied here, so changing writeFault later leaves this file as it is.
        if (Matches(owner.writeFault, m_target))
            m_writeLimit = owner.writeFault->afterBytes;
        m_afterFirstWrite = static_cast<bool>(owner.afterFirstWrite);
    }

    bool Write(std::string_view bytes) override
    {
        if (Gone())
            return false;
        // The flag is cleared before the write, so the hook runs for one write of this file at
        // most, whether or not that write succeeds.
        if (std::exchange(m_afterFirstWrite, false)) {
            const bool written = m_inner->Write(bytes);
            m_owner.afterFirstWrite(m_target);
            return written;
        }
        // With a limit of 10 and 8 bytes written, 2 more still succeed, but 5 more put 2 through
        // and return false. The count then stands at 10, so every later non-empty write fails too.
        if (m_writeLimit && m_written + bytes.size() > *m_writeLimit) {
            // What fits goes through, the rest fails: a disk that fills in the middle of a write.
            m_inner->Write(bytes.substr(0, *m_writeLimit - m_written));
            m_written = *m_writeLimit;
            return false;
        }
        m_written += bytes.size();
        return m_inner->Write(bytes);
    }

    bool Seal() override { return Take(FaultyFileSystem::Step::Seal) && m_inner->Seal(); }

    bool RemoveTarget() override
    {
        return Take(FaultyFileSystem::Step::RemoveTarget) && m_inner->RemoveTarget();
    }

    bool Commit() override
    {
        if (m_owner.beforeCommit)
            m_owner.beforeCommit(m_target);
        // Read after beforeCommit, so that hook can still set commitFault for this commit;
        // beforeStep runs too late for that. afterCommit is told the result even when the commit
        // fails.
        const bool failCommit = m_owner.commitFault && PathContains(m_target, *m_owner.commitFault);
        const bool committed = Take(FaultyFileSystem::Step::Commit) && !failCommit && m_inner->Commit();
        if (m_owner.afterCommit)
            m_owner.afterCommit(m_target, committed);
        return committed;
    }

private:
    bool Gone() const { return m_owner.IsGone(m_target); }

    // Runs the step's hook; false when the step is to fail.
    bool Take(FaultyFileSystem::Step step)
    {
        // The hook runs before the checks and outside the lock, so it may call RemoveFolder or set
        // stepFault and make this very step fail.
        if (m_owner.beforeStep)
            m_owner.beforeStep(m_target, step);
        const auto& fault = m_owner.stepFault;
        return !Gone() && !(fault && fault->step == step && PathContains(m_target, fault->pathContains));
    }

    std::unique_ptr<OutputFile> m_inner;
    FaultyFileSystem& m_owner;
    std::string m_target;
    std::optional<std::uint64_t> m_writeLimit;
    bool m_afterFirstWrite = false;
    std::uint64_t m_written = 0;
};

class FaultyInputFile final : public InputFile {
public:
    FaultyInputFile(std::unique_ptr<InputFile> inner, std::uint64_t readLimit)
        : m_inner(std::move(inner)), m_readLimit(readLimit)
    {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        // With a limit of 100 and a 64-byte buffer, reads give at most 64, then 36, then -1.
        if (m_read >= m_readLimit)
            return -1;
        const std::ptrdiff_t count =
            m_inner->Read(buffer, std::min<std::uint64_t>(size, m_readLimit - m_read));
        // A negative count must not be added: cast to unsigned, it would become huge.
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
        // Marked before the removal starts, and unlocked before the slow disk work so that IsGone
        // need not wait for it. A second call replaces the remembered folder.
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
    // Gone means the path starts with the whole folder text; a shorter path, such as a parent,
    // runs out first and does not match.
    const auto [end, _] = std::mismatch(m_goneFolder->begin(), m_goneFolder->end(), path.begin(), path.end());
    return end == m_goneFolder->end();
}

bool FaultyFileSystem::IsFolder(const std::string& path)
{
    return !IsGone(path) && FileSystem::Local().IsFolder(path);
}

PathKind FaultyFileSystem::KindOfPath(const std::string& path)
{
    return IsGone(path) ? PathKind::Missing : FileSystem::Local().KindOfPath(path);
}

std::unique_ptr<InputFile> FaultyFileSystem::OpenInput(const std::string& path, OpenMode mode)
{
    if (IsGone(path) || (mode == OpenMode::ReadUpdate && notWritable && PathContains(path, *notWritable)))
        return nullptr;
    std::unique_ptr<InputFile> file = FileSystem::Local().OpenInput(path, mode);
    if (file && Matches(readFault, path))
        return std::make_unique<FaultyInputFile>(std::move(file), readFault->afterBytes);
    return file;
}

std::unique_ptr<OutputFile> FaultyFileSystem::CreateOutput(const std::string& target)
{
    // Runs ahead of the checks, so a hook that removes the folder makes this creation fail.
    if (beforeCreate)
        beforeCreate(target);
    if (IsGone(target) || (notWritable && PathContains(target, *notWritable)))
        return nullptr;
    std::unique_ptr<OutputFile> file = FileSystem::Local().CreateOutput(target);
    if (!file)
        return nullptr;
    return std::make_unique<FaultyOutputFile>(std::move(file), *this, target);
}

std::optional<std::vector<std::string>> FaultyFileSystem::ListFolder(const std::string& folder)
{
    if (IsGone(folder))
        return std::nullopt;
    return FileSystem::Local().ListFolder(folder);
}

FolderLockAttempt FaultyFileSystem::LockFolder(const std::string& folder)
{
    // Applies to whatever folder is asked for, with no path matching.
    if (lockFault)
        return {*lockFault, nullptr, {}};
    return FileSystem::Local().LockFolder(folder);
}

}  // namespace quorlin::test
