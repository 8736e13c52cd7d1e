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
