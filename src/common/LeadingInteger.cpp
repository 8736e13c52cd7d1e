/*
 * Parses a decimal number from the front of a text and clamps it to 32 bits. LeadingInteger is
 * ParseInteger with the position and the found flag dropped.
 */
#include "common/LeadingInteger.h"

#include <limits>

namespace quorlin {
namespace {

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

ParsedInteger ParseInteger(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, which reaches the lower limit without overflowing.
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    ParsedInteger result;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        result.found = true;
        // For 9999999999 the tenth digit takes value to -9999999999, below kLow; it then stays
        // there, far from 64-bit overflow, until the clamp.
        if (value > kLow - 1)  // stop growing once past the range; the digits are still consumed
            value = value * 10 - (text[i] - '0');
        ++i;
    }
    // A sign without digits uses up nothing: end goes back to from, before any white space.
    if (!result.found)
        return ParsedInteger{0, false, from};
    if (!negative)
        value = -value;
    // The sign is settled first, so 2147483648 becomes 2147483647 while -2147483648 is kept.
    if (value < kLow)
        value = kLow;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    result.value = static_cast<std::int32_t>(value);
    result.end = i;
    return result;
}

std::int32_t LeadingInteger(std::string_view text)
{
    return ParseInteger(text).value;
}

}  // namespace quorlin
