/*
 * Converts between UTF-8 bytes and code points, and turns 8-bit text into UTF-8. DecodeUtf8 does
 * the checking: IsValidUtf8 runs it across a whole text, and DecodeEightBitText uses that answer
 * to decide whether the bytes need converting at all. AppendUtf8 is the way back and writes what
 * it is given without checking it.
 */
#include "common/Utf8.h"

#ifdef _WIN32
#include "common/WindowsApi.h"
#endif

namespace quorlin {

char32_t DecodeUtf8(std::string_view text, std::size_t& index)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The index must be below text.size(), as the lead byte is read unchecked.
    const unsigned char lead = byte(index);
    int length = 0;
    char32_t codePoint = 0;
    // The smallest value that needs this length: C0 80 decodes to 0, below 0x80, and so is refused
    // as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        ++index;
        return kInvalidCodePoint;
    }
    // A sequence cut off by the end of the text is malformed; moving one byte lets the bytes after
    // the lead be decoded afresh.
    if (index + length > text.size()) {
        ++index;
        return kInvalidCodePoint;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(index + k);
        if ((next & 0xC0) != 0x80) {
            ++index;
            return kInvalidCodePoint;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++index;
        return kInvalidCodePoint;
    }
    index += length;
    return codePoint;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example, 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text)
{
    // The loop has no step of its own, because DecodeUtf8 moves i by at least one byte.
    for (std::size_t i = 0; i < text.size();) {
        if (DecodeUtf8(text, i) == kInvalidCodePoint)
            return false;
    }
    return true;
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
        (c >= 0x10000 && c <= 0x10FFFF);
}

std::string DecodeEightBitText(std::string_view bytes)
{
    // This test comes first on every platform, so 8-bit text that happens to be valid UTF-8 is
    // kept unchanged. Empty text also returns here and never reaches the conversions below.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
#ifdef _WIN32
    // Text that is not UTF-8 is in the ANSI code page, as Windows programs of the day wrote it.
    const int size = static_cast<int>(bytes.size());
    // Each conversion is called twice, first without a buffer to learn the length, then to fill
    // it. The explicit size means no terminator is counted.
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
#else
    // 0x80 to 0x9F of Windows-1252; the five bytes it leaves undefined map to the C1 controls.
    static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // From 0xA0 up, Windows-1252 bytes equal their code points, so only 0x80 to 0x9F need the
        // table: 0x80 becomes 0x20AC, while 0xE9 stays 0xE9.
        AppendUtf8(utf8, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
    }
    return utf8;
#endif
}

}  // namespace quorlin
