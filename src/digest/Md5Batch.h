#pragma once

#include "common/FileSystem.h"
#include "digest/Md5Host.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorlin {

// Writes the MD5 companions of many files, several files at a time: up to one file per core, each
// hashed through FillMd5 in 1 MiB pieces (the only buffers), and each companion written as soon as
// its digest is done.
//
// What the caller sees is what hashing the files one after another shows: every message comes on
// the calling thread, the messages of one file together and the files in the order given. A file
// listed twice is done in the order given, each time. Two files of one companion (spot.ts and
// spot.mpg, media.duration and media.rules, .a and .b) cannot both be described by it: the first
// one given keeps it, and each later one is not hashed and is told with RefuseSharedMd5Companion.
// Paths are compared as the file system compares them (PathKey: on Windows without case), and a
// file that is its own companion (spot.md5) is refused unread and keeps no companion from another.
class Md5Batch {
public:
    // Told on the calling thread just before the messages of the file at that index are shown,
    // so that a caller can put messages of its own in their place among them.
    using BeforeFile = std::function<void(std::size_t index)>;

    // threads 0: one per core.
    explicit Md5Batch(FileSystem& fileSystem, unsigned threads = 0);

    // Hashes every file and writes its companion, as FillMd5 does for one; the host hears the
    // messages and how much of the batch is done, and is asked while it waits whether to stop.
    // Returns, for each file, whether it failed or was refused (after its message) or was stopped:
    // whether it is without a companion written for it.
    //
    // A stop ends the files being read where they are, with no companion and no message, and
    // starts no other; files already hashed keep the companions written for them. So every
    // companion is either written whole from the file's whole content or left as it was.
    std::vector<bool> Run(const std::vector<std::string>& paths, Md5Host& host,
                          const BeforeFile& beforeFile = {});

    // For each file of the last Run: whether a stop left it without a new companion.
    const std::vector<bool>& Stopped() const { return m_stopped; }

    // For each file of the last Run: whether its companion was written for it, from its whole
    // content. False for a file that failed, was refused or was stopped.
    const std::vector<bool>& Written() const { return m_written; }

private:
    FileSystem& m_fileSystem;
    unsigned m_threads;
    std::vector<bool> m_stopped;
    std::vector<bool> m_written;
};

}  // namespace quorlin
