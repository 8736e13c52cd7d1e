#pragma once

#include <gtest/gtest.h>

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
#endif

namespace quorlin::test {

// An MD5 reference for a file that owes nothing to the project's own digest code: coreutils'
// md5sum where there is one, Crypto++'s file pipeline on Windows, which has no md5sum. A file it
// cannot hash fails the test: its stand-in text, written into a companion as a fixture, would
// otherwise match a second failure.
inline std::string Md5sumOf(const std::string& path)
{
#ifdef _WIN32
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no MD5 reference for '" << path << "': it cannot be opened";
        return "md5sum failed";
    }
    std::string digest;
    CryptoPP::Weak::MD5 md5;
    CryptoPP::FileSource(
        in, true,
        new CryptoPP::HashFilter(md5, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), false)));
    return digest;
#else
    FILE* pipe = popen(("md5sum '" + path + "'").c_str(), "r");
    std::array<char, 33> digest{};
    const bool read = pipe && std::fread(digest.data(), 1, 32, pipe) == 32;
    for (std::array<char, 256> rest{}; pipe && std::fread(rest.data(), 1, rest.size(), pipe) > 0;) {
        // the rest of its line, read so that md5sum ends as it would alone
    }
    if (!pipe || pclose(pipe) != 0 || !read) {
        ADD_FAILURE() << "no MD5 reference for '" << path << "': md5sum failed";
        return "md5sum failed";
    }
    return digest.data();
#endif
}

}  // namespace quorlin::test
