#pragma once

#include <algorithm>
#include <string>

namespace quorlin::test {

// Whether a path holds a part written with slashes ("ads/b.ts"), whichever separator the path has:
// on Windows the paths of the tests (TempDir) and of the programs have backslashes.
inline bool PathContains(const std::string& path, const std::string& part)
{
#ifdef _WIN32
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return slashed.find(part) != std::string::npos;
#else
    return path.find(part) != std::string::npos;
#endif
}

}  // namespace quorlin::test
