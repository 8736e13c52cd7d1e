#pragma once

#include <filesystem>
#include <string>

namespace quorlin {

// The logic keeps paths as UTF-8 text. On POSIX the bytes are the file name as they stand (they
// need not be valid UTF-8); on Windows they are turned into UTF-16.
inline std::filesystem::path NativePath(const std::string& utf8)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

inline std::string Utf8Path(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

}  // namespace quorlin
