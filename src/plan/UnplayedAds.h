#pragma once

#include <string>
#include <vector>

namespace quorlin {

struct UnplayedAd {
    std::string name;
    std::string reason;  // empty when there is no plain one
    friend bool operator==(const UnplayedAd&, const UnplayedAd&) = default;
};

// The notice that names them, one line per ad; empty when there are none.
std::string UnplayedAdsMessage(const std::vector<UnplayedAd>& ads);

}  // namespace quorlin
