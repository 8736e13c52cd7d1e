#include "ftpcheck/Ipv4Address.h"

#include "common/LeadingInteger.h"

namespace quorlin {

Ipv4Address ReadDottedAddress(std::string_view text)
{
    Ipv4Address address;
    std::size_t at = 0;
    for (std::size_t i = 0; i < address.octets.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.')
                break;
            ++at;
        }
        const ParsedInteger number = ParseInteger(text, at);
        if (!number.found)
            break;
        address.octets[i] = static_cast<std::uint8_t>(number.value & 0xFF);
        at = number.end;
    }
    return address;
}

bool IsDottedAddress(std::string_view text)
{
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && (at >= text.size() || text[at++] != '.'))
            return false;
        const std::size_t start = at;
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3)
            value = value * 10 + (text[at++] - '0');
        if (at == start || value > 255)
            return false;
    }
    return at == text.size();
}

std::string FormatDottedAddress(const Ipv4Address& address)
{
    return std::to_string(address.octets[0]) + '.' + std::to_string(address.octets[1]) + '.' +
        std::to_string(address.octets[2]) + '.' + std::to_string(address.octets[3]);
}

}  // namespace quorlin
