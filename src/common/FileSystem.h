#pragma once

#include "common/ByteSink.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// A file opened for reading.
class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to size bytes. Returns the count read, 0 at the end of the file, or -1 on a read
    // error; a short count does not by itself mean the end.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    // The file's size in bytes when it was opened.
    virtual std::optional<std::uint64_t> Size() = 0;
};

// A whole file being written. The bytes go to a temporary file beside the target; only Commit()
// puts them under the target's name, so a reader never sees a half-written file and an older file
// of that name survives any failure. Destroying it without a successful Commit() removes the
// temporary file.
class OutputFile : public ByteSink {
public:
    // Flushes, syncs and closes the temporary file and renames it over the target.
    virtual bool Commit() = 0;
};

enum class OpenMode {
    Read,
    ReadUpdate,  // read and write access, without truncating: fails where writing is not allowed
};

// The file-system services the logic needs, so that tests can make them fail.
// Paths are UTF-8 text.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool IsFolder(const std::string& path) = 0;

    // Null when the path cannot be opened or names a folder.
    virtual std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) = 0;

    // Null when the file cannot be created: its folder is missing, cannot be written to, or the
    // target is a folder.
    virtual std::unique_ptr<OutputFile> CreateOutput(const std::string& target) = 0;

    // Names of the entries of a folder (files and folders alike, without "." and ".."), in no
    // particular order; nothing when the folder cannot be listed.
    virtual std::optional<std::vector<std::string>> ListFolder(const std::string& folder) = 0;

    // The machine's own file system.
    static FileSystem& Local();
};

}  // namespace quorlin
