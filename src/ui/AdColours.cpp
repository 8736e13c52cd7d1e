#include "ui/AdColours.h"

#include <algorithm>
#include <cstdint>

namespace quorlin {

const std::vector<QColor>& AdColours::Palette()
{
    // Picked so that every two are at least 20 apart in CIEDE2000 (ten is plainly another colour),
    // with lightness 38 to 78: none near the black or white of the text and the budget line.
    static const std::vector<QColor> palette{
        QColor(0x11, 0x99, 0x99), QColor(0xff, 0x33, 0x66), QColor(0xff, 0xaa, 0x00),
        QColor(0x33, 0x33, 0xff), QColor(0x44, 0xdd, 0x00), QColor(0x77, 0x55, 0x22),
        QColor(0xbb, 0xaa, 0xff), QColor(0x11, 0x77, 0x00), QColor(0x11, 0x88, 0xdd),
        QColor(0xee, 0x00, 0xee), QColor(0x99, 0x99, 0x66), QColor(0x88, 0x44, 0x66),
        QColor(0xee, 0x55, 0x00), QColor(0xff, 0xaa, 0x99), QColor(0x33, 0xcc, 0xff),
        QColor(0x77, 0x77, 0x77), QColor(0xbb, 0x00, 0x11), QColor(0x88, 0xcc, 0xaa),
        QColor(0xff, 0x99, 0xcc), QColor(0x00, 0x66, 0x55),
    };
    return palette;
}

std::size_t AdColours::PreferredIndex(const std::string& name)
{
    // FNV-1a of the name's bytes: unlike std::hash, the same everywhere.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash % kPaletteSize;
}

AdColours::AdColours(const std::vector<std::string>& names)
{
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<bool> taken(kPaletteSize, false);
    std::size_t free = kPaletteSize;
    for (const std::string& name : sorted) {
        std::size_t index = PreferredIndex(name);
        // Past the palette's size the colours are shared: the legend and the tool tips tell.
        if (free > 0) {
            while (taken[index])
                index = (index + 1) % kPaletteSize;
            taken[index] = true;
            --free;
        }
        m_colours.emplace(name, Palette()[index]);
    }
}

QColor AdColours::Of(const std::string& name) const
{
    const auto found = m_colours.find(name);
    return found == m_colours.end() ? QColor(Qt::gray) : found->second;
}

}  // namespace quorlin
