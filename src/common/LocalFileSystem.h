#pragma once

#include "common/FileSystem.h"
#include "common/LocalDisk.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace quorlin {

// The machine's file system, through C stdio and std::filesystem, with what differs between the
// platforms in LocalDisk.
class LocalFileSystem final : public FileSystem {
public:
    // The two steps of a commit whose order is the promise that a power cut never leaves a cut-off
    // file under its name: the temporary file's bytes reach the disk, and only then does it take
    // the target's name. By default they are the system's; a test can watch them and make either
    // fail.
    class CommitSteps {
    public:
        virtual ~CommitSteps() = default;
        virtual bool Sync(std::FILE* file) { return LocalDisk::SyncToDisk(file); }
        virtual bool Replace(const std::filesystem::path& temporary, const ReplacedFile& target,
                             std::string& reason)
        {
            return LocalDisk::ReplaceWith(temporary, target, reason);
        }
    };

    LocalFileSystem();
    explicit LocalFileSystem(CommitSteps& steps);

    bool IsFolder(const std::string& path) override;
    PathKind KindOfPath(const std::string& path) override;
    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override;
    std::unique_ptr<OutputFile> CreateOutput(const std::string& target) override;
    std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override;
    FolderLockAttempt LockFolder(const std::string& folder) override;
    std::string FailureReason() override;

private:
    CommitSteps& m_steps;
};

}  // namespace quorlin
