#pragma once

#include "common/FileSystem.h"

#include <string>
#include <vector>

namespace quorlin {

// Reads a text file in pieces the way line-by-line C reading does: a piece runs up to and
// including the next line feed but is never longer than the given maximum, so the rest of a longer
// line comes as the next piece. A CR LF pair is read as LF, as in text mode; a lone CR is kept.
class LineReader {
public:
    explicit LineReader(InputFile& file);

    // False at the end of the file or once a read has failed.
    bool NextPiece(std::string& piece, std::size_t maxLength);

    bool Failed() const { return m_failed; }

private:
    int GetRaw();
    int PeekRaw();
    bool Refill();

    InputFile& m_file;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_length = 0;
    bool m_failed = false;
    bool m_ended = false;
};

}  // namespace quorlin
