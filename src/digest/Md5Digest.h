#pragma once

// Shared by the digest classes only: it brings Crypto++'s MD5 in.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <string>

namespace quorlin {

// Ends the hashing and gives the digest as 32 lower-case hexadecimal digits, first byte first.
std::string FinishMd5(CryptoPP::HashTransformation& hash);

}  // namespace quorlin
