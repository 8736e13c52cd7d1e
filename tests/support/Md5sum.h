#pragma once

#include <string>

#ifdef _WIN32
#include <cryptopp/files.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <filesystem>
#include <fstream>
#else
#include <array>
#include <cstdio>
#include <memory>
#endif

namespace quorlin::test {

// An MD5 reference for a file that owes nothing to the project's own digest code: coreutils'
// md5sum where there is one, Crypto++'s file pipeline on Windows, which has no md5sum.
inline std::string Md5sumOf(const std::string& path)
{
#ifdef _WIN32
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!in)
        return "md5sum failed";
    std::string digest;
    CryptoPP::Weak::MD5 md5;
    CryptoPP::FileSource(
        in, true,
        new CryptoPP::HashFilter(md5, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), false)));
    return digest;
#else
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("md5sum '" + path + "'").c_str(), "r"), pclose);
    std::array<char, 33> digest{};
    if (!pipe || std::fread(digest.data(), 1, 32, pipe.get()) != 32)
        return "md5sum failed";
    return digest.data();
#endif
}

}  // namespace quorlin::test
