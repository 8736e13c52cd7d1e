/*
 * Serves single bytes from a 64 KiB buffer and joins them into pieces. GetRaw and PeekRaw refill
 * the buffer when it runs out, and the end or an error is remembered, so the file is not read
 * again after it.
 */
#include "common/LineReader.h"

namespace quorlin {

LineReader::LineReader(InputFile& file) : m_file(file), m_buffer(std::size_t{64} * 1024) {}

bool LineReader::Refill()
{
    if (m_ended)
        return false;
    const std::ptrdiff_t count = m_file.Read(m_buffer.data(), m_buffer.size());
    if (count <= 0) {
        m_ended = true;
        m_failed = count < 0;
        m_position = m_length = 0;
        return false;
    }
    m_position = 0;
    m_length = static_cast<std::size_t>(count);
    return true;
}

int LineReader::GetRaw()
{
    if (m_position == m_length && !Refill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_position++]);
}

int LineReader::PeekRaw()
{
    if (m_position == m_length && !Refill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_position]);
}

bool LineReader::NextPiece(std::string& piece, std::size_t maxLength)
{
    piece.clear();
    while (piece.size() < maxLength) {
        int c = GetRaw();
        if (c < 0)
            break;
        // The peek may refill the buffer when CR was its last byte; c already holds the CR, so
        // nothing is lost.
        if (c == '\r' && PeekRaw() == '\n')
            c = GetRaw();
        piece += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

}  // namespace quorlin
