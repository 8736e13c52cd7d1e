#pragma once

#include "common/ByteSink.h"

#include <future>
#include <string>

namespace quorlin {

class Md5PieceHasher;

// Passes bytes on to another sink and has the MD5 digest of what went through computed on a
// hasher's thread, so a writer gets the digest of a file without reading it back and without
// spending its own time on it. Only bytes the target took are hashed.
class Md5Sink final : public ByteSink {
public:
    Md5Sink(ByteSink& target, Md5PieceHasher& hasher);
    // Ends the file when its digest was not taken, so that a dropped file's bytes never count
    // towards the next file's digest.
    ~Md5Sink() override;
    Md5Sink(const Md5Sink&) = delete;
    Md5Sink& operator=(const Md5Sink&) = delete;

    bool Write(std::string_view bytes) override;
    // Hands the piece's buffer itself to the hasher: no copy.
    bool WritePiece(std::string& piece) override;

    // The digest of everything written, once the hasher has caught up; ends the file.
    std::future<std::string> Digest();

private:
    ByteSink& m_target;
    Md5PieceHasher& m_hasher;
    std::string m_copy;  // for bytes that are only lent
    bool m_ended = false;
};

}  // namespace quorlin
