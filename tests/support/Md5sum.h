#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace quorlin::test {

// What coreutils' md5sum says of a file: the reference the companions are checked against.
inline std::string Md5sumOf(const std::string& path)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("md5sum '" + path + "'").c_str(), "r"), pclose);
    std::array<char, 33> digest{};
    if (!pipe || std::fread(digest.data(), 1, 32, pipe.get()) != 32)
        return "md5sum failed";
    return digest.data();
}

}  // namespace quorlin::test
