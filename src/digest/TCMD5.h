#pragma once

#include "common/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace quorlin {

// MD5 digests as 32 lower-case hexadecimal digits. Every hashing starts afresh; nothing of one
// survives into the next but the digest text.
class TCMD5 {
public:
    // Told the bytes hashed so far and the file's size, after every piece.
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

    TCMD5() = default;
    virtual ~TCMD5() = default;

    // Hashes the file's bytes. The file is opened for reading and update, so a file that may not
    // be written is refused. False, with the digest unchanged, when the file cannot be opened,
    // a read fails, or fewer or more bytes arrive than the file held when it was opened, or a stop
    // is requested (looked at after every piece).
    bool HashFile(const std::string& path, FileSystem& fileSystem, const Progress& progress = {},
                  const std::stop_token& stop = {});

    std::string HashData(const void* data, std::size_t length);

    std::string GetDigest() const { return m_digest; }

private:
    std::string m_digest;
};

}  // namespace quorlin
