#pragma once

#include <cstdint>
#include <string>

namespace quorlin {

// One row of the ad list.
struct AdEntry {
    std::string FileName;  // the media file's name without folder, extension included
    std::int32_t Duration = 0;  // seconds, from the media duration catalogue

    friend bool operator==(const AdEntry&, const AdEntry&) = default;
};

}  // namespace quorlin
