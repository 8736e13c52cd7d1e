/*
 * Builds the names of temporary files and takes them apart again. Both directions measure with the
 * same constants, so a change to the form reaches the builder and the parser together. Lengths are
 * in the path's native units, and the target's name is the only part that varies in length.
 */
#include "common/TemporaryName.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace quorlin {
namespace {

using NameString = std::filesystem::path::string_type;
using NameChar = NameString::value_type;

constexpr std::string_view kPrefix = ".quorlin-";
constexpr std::size_t kHexDigits = 8;
constexpr std::string_view kSuffix = ".tmp";
// 9 + 8 + 1 = 18 units; with the suffix the tag takes 22.
constexpr std::size_t kHeadLength = kPrefix.size() + kHexDigits + 1;  // ".quorlin-xxxxxxxx-"
constexpr std::size_t kTagLength = kHeadLength + kSuffix.size();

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

// Widens unit by unit, which is right for ASCII text only.
NameString Literal(std::string_view text)
{
    return NameString(text.begin(), text.end());
}

bool IsLowerHexDigit(NameChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::filesystem::path TemporaryFileName(const std::filesystem::path& targetName, std::uint32_t random,
                                        std::size_t nameLimit)
{
    const NameString& name = targetName.native();
    // A limit of 255 leaves 233 units for the target's name. The comparison keeps the unsigned
    // subtraction from wrapping; at 23 or less one unit is still kept, since the parser wants a
    // target of at least one.
    const std::size_t room = nameLimit > 1 + kTagLength ? nameLimit - kTagLength : 1;
    std::size_t keep = std::min(name.size(), room);
    std::size_t whole = keep;
    // Moves the cut back to the start of a character; a name that fits whole is not touched. If
    // the search reaches 0, the cut stays where it was, so that the kept part does not become
    // empty.
    while (whole > 0 && whole < name.size() && ContinuesCharacter(name[whole]))
        --whole;
    if (whole > 0)
        keep = whole;

    constexpr std::string_view kDigits = "0123456789abcdef";
    NameString result = Literal(kPrefix);
    // Highest digit first, with leading zeros, so the width is fixed: 0x1a2b gives 00001a2b.
    for (std::size_t i = 0; i < kHexDigits; ++i)
        result += static_cast<NameChar>(kDigits[(random >> (4 * (kHexDigits - 1 - i))) & 0xF]);
    result += static_cast<NameChar>('-');
    result.append(name, 0, keep);
    result += Literal(kSuffix);
    return std::filesystem::path(result);
}

std::optional<std::filesystem::path> TemporaryFileTarget(const std::filesystem::path& name)
{
    const NameString& text = name.native();
    // The length test comes first: it makes the fixed positions read below exist and leaves at
    // least one unit for the target.
    if (text.size() < kTagLength + 1 || text.compare(0, kPrefix.size(), Literal(kPrefix)) != 0 ||
        text[kHeadLength - 1] != '-' ||
        text.compare(text.size() - kSuffix.size(), NameString::npos, Literal(kSuffix)) != 0)
        return std::nullopt;
    const auto digits = text.begin() + static_cast<std::ptrdiff_t>(kPrefix.size());
    if (!std::all_of(digits, digits + kHexDigits, IsLowerHexDigit))
        return std::nullopt;
    return std::filesystem::path(text.substr(kHeadLength, text.size() - kTagLength));
}

bool IsTemporaryFileName(const std::filesystem::path& name)
{
    return TemporaryFileTarget(name).has_value();
}

}  // namespace quorlin
