#pragma once

#include <string>
#include <string_view>

namespace quorlin {

// Something bytes are written to: a file being saved, or memory in tests.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False once a write has failed; the sink then takes nothing more.
    virtual bool Write(std::string_view bytes) = 0;
    // Writes a piece the caller is done with and leaves `piece` empty for the next one. A sink that
    // keeps the bytes for later may take the buffer and leave another in its place.
    virtual bool WritePiece(std::string& piece)
    {
        const bool written = Write(piece);
        piece.clear();
        return written;
    }
};

class StringSink final : public ByteSink {
public:
    explicit StringSink(std::string& target) : m_target(target) {}
    bool Write(std::string_view bytes) override
    {
        m_target.append(bytes);
        return true;
    }

private:
    std::string& m_target;
};

}  // namespace quorlin
