#pragma once

#include <string>
#include <string_view>

namespace quorlin {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[index] and moves index past it. A malformed or overlong
// sequence, a surrogate or a value beyond U+10FFFF yields kInvalidCodePoint and moves one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

void AppendUtf8(std::string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text);

// Whether XML 1.0 can carry the character at all (its Char production).
bool IsXmlChar(char32_t codePoint);

// Turns 8-bit text of unknown origin into UTF-8. On Windows the bytes are in the system's ANSI
// code page. Elsewhere there is no such page: text that is valid UTF-8 is taken as it stands, and
// anything else is read as Windows-1252, the code page such files usually come from.
std::string DecodeEightBitText(std::string_view bytes);

}  // namespace quorlin
