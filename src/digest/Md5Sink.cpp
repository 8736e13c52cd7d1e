#include "digest/Md5Sink.h"

#include "digest/Md5PieceHasher.h"

namespace quorlin {

Md5Sink::Md5Sink(ByteSink& target, Md5PieceHasher& hasher) : m_target(target), m_hasher(hasher) {}

Md5Sink::~Md5Sink()
{
    if (!m_ended)
        m_hasher.EndFile();
}

bool Md5Sink::Write(std::string_view bytes)
{
    if (!m_target.Write(bytes))
        return false;
    if (bytes.empty())
        return true;
    m_copy.assign(bytes);
    m_hasher.Hand(m_copy);
    return true;
}

bool Md5Sink::WritePiece(std::string& piece)
{
    if (!m_target.Write(piece)) {
        piece.clear();
        return false;
    }
    m_hasher.Hand(piece);
    return true;
}

std::future<std::string> Md5Sink::Digest()
{
    m_ended = true;
    return m_hasher.EndFile();
}

}  // namespace quorlin
