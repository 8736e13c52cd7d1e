#pragma once

#include <algorithm>
#include <string>

namespace quorlin::test {

// Whether a path holds a part written with slashes ("ads/b.ts"), whichever separator the path has:
// on Windows the paths of the tests (TempDir) and of the programs have backslashes.
inline bool PathContains(std::string path, const std::string& part)
{
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path.find(part) != std::string::npos;
}

}  // namespace quorlin::test
