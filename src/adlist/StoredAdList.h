#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// The ad list as the program keeps it from one run to the next: each entry's media file by its
// full path, in list order, and the selected entry. The durations are not kept: they are the
// catalogue's, read again when the list is restored.
struct StoredAdList {
    std::vector<std::string> paths;
    std::optional<std::size_t> selected;
    friend bool operator==(const StoredAdList&, const StoredAdList&) = default;
};

}  // namespace quorlin
