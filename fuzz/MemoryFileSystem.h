/*
 * Stands in for the disk and for message display in fuzz targets. A target fills the two public
 * containers, and the calls under test then look paths up by exact text, read a stored string in
 * pieces, or list a folder by scanning the keys. Creating a file gives null, and messages are only
 * counted.
 */
#pragma once

#include "common/FileSystem.h"
#include "common/MessageSink.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace quorlin::fuzz {

// Files and folders in memory, so that a fuzz iteration touches no disk.
class MemoryFileSystem : public FileSystem {
public:
    // Parent folders are not implied: "a/b" opens without "a" in folders, but listing "a" then
    // gives nullopt.
    std::map<std::string, std::string> files;
    std::set<std::string> folders;

    bool IsFolder(const std::string& path) override { return folders.count(path) > 0; }
    PathKind KindOfPath(const std::string& path) override
    {
        if (IsFolder(path))
            return PathKind::Folder;
        return files.count(path) > 0 ? PathKind::Other : PathKind::Missing;
    }

    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode) override
    {
        const auto it = files.find(path);
        if (it == files.end())
            return nullptr;
        // The reader refers to the map's own string, so this entry must not be changed or erased
        // while the reader lives.
        return std::make_unique<Input>(it->second);
    }

    std::unique_ptr<OutputFile> CreateOutput(const std::string&) override { return nullptr; }

    std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override
    {
        if (!IsFolder(folder))
            return std::nullopt;
        std::vector<std::string> names;
        const std::string prefix = folder + "/";
        for (const auto& [path, contents] : files) {
            // Direct children only: for "ftp", "ftp/a" is listed and "ftp/a/b" is not.
            if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        }
        for (const std::string& path : folders) {
            if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        }
        return names;
    }

private:
    class Input : public InputFile {
    public:
        explicit Input(const std::string& bytes) : m_bytes(bytes) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            // Small, uneven reads, so that readers meet every boundary.
            const std::size_t count = std::min({size, m_bytes.size() - m_at, std::size_t{7}});
            // With a large enough buffer, 16 bytes come as 7, 7, 2, then 0 at the end.
            std::memcpy(buffer, m_bytes.data() + m_at, count);
            m_at += count;
            return static_cast<std::ptrdiff_t>(count);
        }
        std::optional<std::uint64_t> Size() override { return m_bytes.size(); }

    private:
        const std::string& m_bytes;
        std::size_t m_at = 0;
    };
};

class SilentMessages : public MessageSink {
public:
    void ShowMessage(const std::string&) override { ++shown; }
    void ShowCaptionedMessage(const std::string&, const std::string&, MessageIcon) override { ++shown; }
    // Not reset here, so a caller compares it before and after a call.
    int shown = 0;
};

}  // namespace quorlin::fuzz
