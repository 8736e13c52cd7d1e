#pragma once

#include <cstdint>
#include <string_view>

namespace quorlin {

// Reads a number the way the C text-to-integer conversion does: leading white space (blank, tab,
// CR, LF, vertical tab, form feed) skipped, one optional sign, then decimal digits up to the first
// other character. No digits give 0; a value beyond the 32-bit range gives the nearer limit.
std::int32_t LeadingInteger(std::string_view text);

// Where a number read by LeadingInteger-like rules ended, for formats that go on after it.
struct ParsedInteger {
    std::int32_t value = 0;
    bool found = false;  // at least one digit was read
    std::size_t end = 0;  // index just past the last character used
};

// As LeadingInteger, but reports whether digits were found and where the number ended
// (the "%d" of formatted input: no digits means no number).
ParsedInteger ParseInteger(std::string_view text, std::size_t from = 0);

}  // namespace quorlin
