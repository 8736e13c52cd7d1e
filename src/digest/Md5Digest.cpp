#include "digest/Md5Digest.h"

#include <array>

namespace quorlin {

std::string FinishMd5(CryptoPP::HashTransformation& hash)
{
    std::array<CryptoPP::byte, CryptoPP::Weak1::MD5::DIGESTSIZE> digest{};
    hash.Final(digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const CryptoPP::byte b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    return text;
}

}  // namespace quorlin
