#pragma once

#include <QColor>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quorlin {

// One colour per ad, from its name, the same in the picture, its legend and every table of a
// preview whatever row the ad stands in. The palette's colours are far apart from each other (in
// how people see colours, not in RGB) and from the budget line, which is drawn in the text's
// colour, on light themes and dark ones alike. Each name takes the colour its name hashes to; when
// an ad before it (by name) took that one, the next free one: so a run of up to kPaletteSize ads
// gives each ad a colour of its own, and an ad added to the list moves at most the ads whose
// colour it takes.
class AdColours {
public:
    static constexpr std::size_t kPaletteSize = 20;

    explicit AdColours(const std::vector<std::string>& names);

    // Grey for a name that was not given.
    QColor Of(const std::string& name) const;

    static const std::vector<QColor>& Palette();
    // The palette colour a name hashes to: the same on every machine and in every run.
    static std::size_t PreferredIndex(const std::string& name);

private:
    std::map<std::string, QColor> m_colours;
};

}  // namespace quorlin
