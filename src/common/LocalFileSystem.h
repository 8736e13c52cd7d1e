#pragma once

#include "common/FileSystem.h"

namespace quorlin {

// The machine's file system, through C stdio and std::filesystem.
class LocalFileSystem final : public FileSystem {
public:
    bool IsFolder(const std::string& path) override;
    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override;
    std::unique_ptr<OutputFile> CreateOutput(const std::string& target) override;
    std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override;
    FolderLockAttempt LockFolder(const std::string& folder) override;
    std::string FailureReason() override;
};

}  // namespace quorlin
