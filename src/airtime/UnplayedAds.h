#pragma once

#include "airtime/Airtime.h"
#include "schedule/GenerationRequest.h"

#include <string>
#include <vector>

namespace quorlin {

struct UnplayedAd {
    std::string name;
    std::string reason;  // empty when there is no plain one
};

// The ads of the request's list that never play in the whole run by its airtime, each once, in
// list order, with the reason where it is plain: an ad longer than the spot budget, or campaign
// rules that leave it no avail of the run (a flight or weekdays outside the run's dates, hours in
// which no avail starts, max=0).
std::vector<UnplayedAd> FindUnplayedAds(const GenerationRequest& request, const Airtime& airtime);

// The warning that names them, one line per ad; empty when there are none.
std::string UnplayedAdsMessage(const std::vector<UnplayedAd>& ads);

}  // namespace quorlin
