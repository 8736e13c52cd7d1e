#include "digest/Md5Sink.h"

#include "digest/Md5Digest.h"

namespace quorlin {

struct Md5Sink::State {
    CryptoPP::Weak1::MD5 md5;
};

Md5Sink::Md5Sink(ByteSink& target) : m_target(target), m_state(std::make_unique<State>()) {}

Md5Sink::~Md5Sink() = default;

bool Md5Sink::Write(std::string_view bytes)
{
    if (!m_target.Write(bytes))
        return false;
    CryptoPP::HashTransformation& hash = m_state->md5;
    hash.Update(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    return true;
}

std::string Md5Sink::Digest()
{
    return FinishMd5(m_state->md5);
}

}  // namespace quorlin
