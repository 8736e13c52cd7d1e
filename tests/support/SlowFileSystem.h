#pragma once

#include "common/FileSystem.h"
#include "support/PathPart.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace quorlin::test {

// The machine's file system, except that files whose path contains a given part are read as from
// a slow network share: a few KiB per read, each after a pause. A stop requested while such a file
// is hashed is therefore always seen in the middle of it, however busy the machine.
class SlowFileSystem : public FileSystem {
public:
    explicit SlowFileSystem(std::string slowPathPart) : m_slowPathPart(std::move(slowPathPart)) {}

    static constexpr std::size_t kBytesPerRead = 4096;
    static constexpr std::chrono::milliseconds kPause{2};

    bool IsFolder(const std::string& path) override { return Local().IsFolder(path); }
    PathKind KindOfPath(const std::string& path) override { return Local().KindOfPath(path); }
    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override
    {
        std::unique_ptr<InputFile> file = Local().OpenInput(path, mode);
        if (!file || !PathContains(path, m_slowPathPart))
            return file;
        return std::make_unique<SlowInput>(std::move(file));
    }
    std::unique_ptr<OutputFile> CreateOutput(const std::string& target) override
    {
        return Local().CreateOutput(target);
    }
    std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override
    {
        return Local().ListFolder(folder);
    }
    FolderLockAttempt LockFolder(const std::string& folder) override { return Local().LockFolder(folder); }

private:
    class SlowInput final : public InputFile {
    public:
        explicit SlowInput(std::unique_ptr<InputFile> inner) : m_inner(std::move(inner)) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            std::this_thread::sleep_for(kPause);
            return m_inner->Read(buffer, std::min(size, kBytesPerRead));
        }
        std::optional<std::uint64_t> Size() override { return m_inner->Size(); }

    private:
        std::unique_ptr<InputFile> m_inner;
    };

    std::string m_slowPathPart;
};

}  // namespace quorlin::test
