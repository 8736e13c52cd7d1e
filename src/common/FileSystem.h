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
    // Flushes, syncs and closes the temporary file: every byte is on disk, still under the
    // temporary name, and nothing has changed under the target's. Commit() does it when it has
    // not been done; after it nothing more can be written.
    virtual bool Seal() = 0;

    // Removes the file that Commit() would replace, so that until the commit no file has the
    // target's name. True when none has it now. For a file that must never stand beside a newer
    // one that it does not describe (a companion, while its schedule is replaced).
    virtual bool RemoveTarget() = 0;

    // Seals the file, unless that was done, and renames it over the target.
    virtual bool Commit() = 0;

    // The system's reason for the first step that failed, when known.
    virtual std::string FailureReason() const { return {}; }
};

// Held while a run writes into a folder; destroying it lets the next run in.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

enum class FolderLockState {
    Held,  // this run holds the folder
    Busy,  // another run holds it now
    // No lock can be had there and none is needed: a missing or read-only folder, where the writes
    // will fail and say so, or a file system that offers no locks at all.
    NotTaken,
    // Something stops the lock where one could be had (a folder or a link planted under the lock
    // file's name, a lock file this user may not open): the run must not go on unlocked.
    Refused,
};

struct FolderLockAttempt {
    FolderLockState state = FolderLockState::NotTaken;
    std::unique_ptr<FolderLock> lock;  // set when held
    std::string reason;  // what stopped the lock, when refused
};

// What a path names, as far as a command that wants a file there must tell.
enum class PathKind {
    Missing,  // nothing has that name
    Folder,
    Other,  // a file of any kind, or a name the system would say nothing about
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

    // What the path names, its symbolic links followed. A name that cannot be looked at (a folder
    // above it this user may not search, a name the system does not take) is Other: opening it
    // tells why.
    virtual PathKind KindOfPath(const std::string& path) = 0;

    // Null when the path cannot be opened or is not a regular file (a folder, a FIFO, a device):
    // nothing else has an end that a reader can rely on reaching.
    virtual std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) = 0;

    // Null when the file cannot be created: its folder is missing, cannot be written to, or the
    // target is a folder.
    virtual std::unique_ptr<OutputFile> CreateOutput(const std::string& target) = 0;

    // Names of the entries of a folder (files and folders alike, without "." and ".."), in no
    // particular order; nothing when the folder cannot be listed.
    virtual std::optional<std::vector<std::string>> ListFolder(const std::string& folder) = 0;

    // Takes the advisory lock of a folder for one run that writes into it, without waiting. The
    // holder of the lock also clears the folder of temporary files that killed runs of this
    // program left behind. Releasing the lock leaves nothing of it in the folder.
    // A file system that no other process shares needs no lock: by default it is always held.
    virtual FolderLockAttempt LockFolder(const std::string& folder)
    {
        (void)folder;
        return {FolderLockState::Held, std::make_unique<FolderLock>(), {}};
    }

    // The system's reason why the last OpenInput or CreateOutput of this thread gave nothing, or
    // why the last read of a file it opened failed, when known.
    virtual std::string FailureReason() { return {}; }

    // The machine's own file system.
    static FileSystem& Local();
};

}  // namespace quorlin
