#pragma once

#include "common/FileSystem.h"

#include <cstdint>
#include <mutex>
#include <functional>
#include <optional>
#include <string>

namespace quorlin::test {

// The machine's file system with faults injected on request, matched by a part of the path.
class FaultyFileSystem : public FileSystem {
public:
    struct Fault {
        std::string pathContains;
        std::uint64_t afterBytes = 0;  // bytes that still go through before the fault
    };

    // The steps that put a written file in place (OutputFile's Seal, RemoveTarget and Commit).
    enum class Step { Seal, RemoveTarget, Commit };
    struct StepFault {
        Step step = Step::Commit;
        std::string pathContains;
    };

    std::optional<Fault> writeFault;  // a write beyond the limit fails, as on a full disk
    std::optional<StepFault> stepFault;  // that step fails for a matching target
    std::optional<std::string> commitFault;  // the final rename fails
    // A file this user may not open for writing (read-only, another user's): refused at creation
    // and when opened for update, as the machine's file system refuses it for an ordinary user.
    std::optional<std::string> notWritable;
    std::optional<Fault> readFault;  // a read beyond the limit fails, as on a bad medium
    std::optional<FolderLockState> lockFault;  // LockFolder gives this state and no lock
    std::function<void(const std::string& target)> beforeCreate;  // runs before each creation
    std::function<void(const std::string& target)> afterFirstWrite;  // runs once a file has bytes
    // Run around each commit, on the thread that commits (the run's writer thread for schedules
    // and their companions), so they must be safe to call from there.
    std::function<void(const std::string& target)> beforeCommit;
    std::function<void(const std::string& target, bool committed)> afterCommit;
    // Runs before each step of each file, on the thread that takes it.
    std::function<void(const std::string& target, Step step)> beforeStep;

    // Removes the folder as a user or a lost network drive would during a run. Windows refuses to
    // remove a folder while files in it are open (the run's lock file, a file being written), so
    // from then on this file system also acts as if the folder and all beneath it were gone:
    // nothing can be made, written, committed, read or listed there. Safe from any thread.
    void RemoveFolder(const std::string& folder);

    bool IsFolder(const std::string& path) override;
    PathKind KindOfPath(const std::string& path) override;
    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override;
    std::unique_ptr<OutputFile> CreateOutput(const std::string& target) override;
    std::optional<std::vector<std::string>> ListFolder(const std::string& folder) override;
    FolderLockAttempt LockFolder(const std::string& folder) override;

    bool IsGone(const std::string& path) const;

private:
    mutable std::mutex m_goneMutex;
    std::optional<std::string> m_goneFolder;
};

}  // namespace quorlin::test
