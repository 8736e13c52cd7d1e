#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorlin {

// An IPv4 address, first octet first.
struct Ipv4Address {
    std::array<std::uint8_t, 4> octets{};
    friend bool operator==(const Ipv4Address&, const Ipv4Address&) = default;
};

// Reads "a.b.c.d" the way "%d.%d.%d.%d" reads it: each number that cannot be read is 0, and each
// keeps only its low 8 bits (300 becomes 44).
Ipv4Address ReadDottedAddress(std::string_view text);

// Whether the text is exactly four decimal numbers of 0 to 255 separated by dots.
bool IsDottedAddress(std::string_view text);

std::string FormatDottedAddress(const Ipv4Address& address);

}  // namespace quorlin
