#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorlin {

// Whether two texts are equal, for the short names and values of a schedule, which are compared
// on every line: eight bytes at a time and inline, where the library calls memcmp.
inline bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n < sizeof(std::uint64_t)) {
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    for (std::size_t i = 0; i + sizeof x <= n; i += sizeof x) {
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y)
            return false;
    }
    std::memcpy(&x, a.data() + n - sizeof x, sizeof x);
    std::memcpy(&y, b.data() + n - sizeof y, sizeof y);
    return x == y;
}

}  // namespace quorlin
