#include "common/TemporaryName.h"

#include <algorithm>
#include <type_traits>

namespace quorlin {
namespace {

using NameString = std::filesystem::path::string_type;
using NameChar = NameString::value_type;

constexpr std::size_t kHexDigits = 8;
constexpr std::size_t kTagLength = 1 + kHexDigits + 4;  // ".xxxxxxxx.tmp"

// Whether a cut before this unit would split a character: a UTF-8 continuation byte, or the
// second half of a UTF-16 surrogate pair.
bool ContinuesCharacter(NameChar unit)
{
    const auto value = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<NameChar>>(unit));
    if constexpr (sizeof(NameChar) == 1)
        return (value & 0xC0) == 0x80;
    else
        return value >= 0xDC00 && value <= 0xDFFF;
}

template<typename Char> NameString Literal(const Char* text)
{
    NameString result;
    for (; *text; ++text)
        result += static_cast<NameChar>(*text);
    return result;
}

}  // namespace

std::filesystem::path TemporaryFileName(const std::filesystem::path& targetName, std::uint32_t random,
                                        std::size_t nameLimit)
{
    const NameString& name = targetName.native();
    const std::size_t room = nameLimit > 1 + kTagLength ? nameLimit - 1 - kTagLength : 1;
    std::size_t keep = std::min(name.size(), room);
    std::size_t whole = keep;
    while (whole > 0 && whole < name.size() && ContinuesCharacter(name[whole]))
        --whole;
    if (whole > 0)
        keep = whole;

    char tag[kTagLength + 1];
    constexpr const char* kDigits = "0123456789abcdef";
    tag[0] = '.';
    for (std::size_t i = 0; i < kHexDigits; ++i)
        tag[1 + i] = kDigits[(random >> (4 * (kHexDigits - 1 - i))) & 0xF];
    std::copy_n(".tmp", 5, tag + 1 + kHexDigits);

    NameString result = Literal(".");
    result.append(name, 0, keep);
    result += Literal(tag);
    return std::filesystem::path(result);
}

bool IsTemporaryFileName(const std::filesystem::path& name)
{
    const NameString& text = name.native();
    if (text.size() < 2 + kTagLength || text.front() != '.')
        return false;
    const std::size_t tag = text.size() - kTagLength;
    if (text[tag] != '.' || text.compare(tag + 1 + kHexDigits, NameString::npos, Literal(".tmp")) != 0)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(tag + 1),
                       text.begin() + static_cast<std::ptrdiff_t>(tag + 1 + kHexDigits),
                       [](NameChar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace quorlin
