/*
 * Joins a heading, singular for one ad, with a line per ad; a line ends after the quoted name when
 * the reason is empty.
 */
#include "plan/UnplayedAds.h"

namespace quorlin {

std::string UnplayedAdsMessage(const std::vector<UnplayedAd>& ads)
{
    if (ads.empty())
        return {};
    std::string text =
        ads.size() == 1 ? "This ad never plays in the whole run:" : "These ads never play in the whole run:";
    for (const UnplayedAd& ad : ads)
        text += "\n'" + ad.name + "'" + (ad.reason.empty() ? "" : ": " + ad.reason);
    return text;
}

}  // namespace quorlin
