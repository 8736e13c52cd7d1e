#pragma once

#include "common/ByteSink.h"

#include <memory>
#include <string>

namespace quorlin {

// Passes bytes on to another sink and computes the MD5 digest of what went through, so a writer
// gets the digest of a file without reading it back.
class Md5Sink final : public ByteSink {
public:
    explicit Md5Sink(ByteSink& target);
    ~Md5Sink() override;

    bool Write(std::string_view bytes) override;

    // The 32 lower-case hexadecimal digits of everything written; ends the hashing.
    std::string Digest();

private:
    struct State;
    ByteSink& m_target;
    std::unique_ptr<State> m_state;
};

}  // namespace quorlin
