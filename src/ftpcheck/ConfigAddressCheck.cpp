#include "ftpcheck/ConfigAddressCheck.h"

#include "common/LeadingInteger.h"
#include "common/LineReader.h"

#include <array>

namespace quorlin {
namespace {

// Lines are read into a buffer of 1024 characters: a longer line comes in pieces, and a URL cut
// by a piece boundary is not found.
constexpr std::size_t kPieceLength = 1023;

// Reads four integers separated by dots from text[at], as "%d.%d.%d.%d" reads them.
bool ReadFourNumbers(std::string_view text, std::size_t at, std::array<std::int32_t, 4>& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.')
                return false;
            ++at;
        }
        const ParsedInteger number = ParseInteger(text, at);
        if (!number.found)
            return false;
        numbers[i] = number.value;
        at = number.end;
    }
    return true;
}

std::string Dotted(const std::array<std::int32_t, 4>& n)
{
    return std::to_string(n[0]) + '.' + std::to_string(n[1]) + '.' + std::to_string(n[2]) + '.' +
        std::to_string(n[3]);
}

}  // namespace

std::string CheckConfigAddresses(const std::string& path, const std::string& displayName, int requiredCount,
                                 const Ipv4Address& address, const FtpCredentials& credentials,
                                 FileSystem& fileSystem)
{
    const std::unique_ptr<InputFile> file = fileSystem.OpenInput(path, OpenMode::Read);
    if (!file)
        return "There is no file '\\" + displayName + "'\n";

    const std::string prefix = credentials.UrlPrefix();
    const std::array<std::int32_t, 4> expected{address.octets[0], address.octets[1], address.octets[2],
                                               address.octets[3]};
    std::string messages;
    int count = 0;
    LineReader reader(*file);
    for (std::string piece; count < requiredCount && reader.NextPiece(piece, kPieceLength);) {
        // Only the first URL of a line is examined.
        const std::size_t at = piece.find(prefix);
        std::array<std::int32_t, 4> numbers{};
        if (at == std::string::npos || !ReadFourNumbers(piece, at + prefix.size(), numbers))
            continue;
        ++count;
        if (numbers != expected) {
            messages += "Wrang IP address '" + Dotted(numbers) + "' into '\\" + displayName +
                "' - must be '" + Dotted(expected) + "'\n";
        }
    }
    if (count == 0) {
        messages += "File '\\" + displayName + "' has wrang format (need " + std::to_string(requiredCount) +
            " IP address)\n";
    } else if (count < requiredCount) {
        messages += "File '\\" + displayName + "' has only " + std::to_string(count) + " IP address (need " +
            std::to_string(requiredCount) + ")\n";
    }
    return messages;
}

}  // namespace quorlin
