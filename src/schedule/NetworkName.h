#pragma once

#include <string_view>

namespace quorlin {

// The network that every schedule is for: it stands in each document and each file name.
inline constexpr std::string_view NetworkName = "VORN";

}  // namespace quorlin
