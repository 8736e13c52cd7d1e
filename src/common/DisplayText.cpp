/*
 * Turns untrusted text into a form that shows on screen without acting on it. One predicate
 * decides which code points act; the scan and the escaping loop both use it, so they agree on what
 * changes. The line-wise variant escapes piece by piece, while shortening only cuts and escapes
 * nothing.
 */
#include "common/DisplayText.h"

#include "common/Utf8.h"

#include <cstdio>

namespace quorlin {
namespace {

bool ActsRatherThanShows(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
        (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

bool NeedsEscapeForDisplay(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Printable ASCII never needs an escape, so it skips the decoder.
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        const char32_t decoded = DecodeUtf8(text, i);
        if (decoded == kInvalidCodePoint || ActsRatherThanShows(decoded))
            return true;
    }
    return false;
}

std::string EscapedForDisplay(std::string_view text)
{
    if (!NeedsEscapeForDisplay(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    char escape[12];
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(text, i);
        if (c == kInvalidCodePoint) {
            // Writes only the byte at start, so it relies on DecodeUtf8 moving i one byte past a
            // bad one.
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[start]));
            out += escape;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x80 && ActsRatherThanShows(c)) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
            out += escape;
        } else if (ActsRatherThanShows(c)) {
            // Four digits are enough: the highest code point that acts is U+2069.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string EscapedLinesForDisplay(std::string_view text)
{
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t feed = text.find('\n', start);
        // A final line feed leaves an empty last piece, so "a\n" keeps its feed; the CR of a CR LF
        // pair becomes a visible \r.
        out += EscapedForDisplay(text.substr(start, feed == std::string_view::npos ? feed : feed - start));
        if (feed == std::string_view::npos)
            return out;
        out += '\n';
        start = feed + 1;
    }
}

std::string ShortenedForDisplay(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t cut = maxBytes;
    // With "aé" (61 C3 A9) and maxBytes 2, text[2] is A9, so cut drops to 1 and the result is
    // "a...".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // text[cut] continues a character: cut before that character
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace quorlin
