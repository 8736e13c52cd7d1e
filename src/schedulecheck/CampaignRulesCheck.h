#pragma once

#include "campaign/CampaignRules.h"
#include "schedule/ScheduleDocument.h"
#include "schedulecheck/ScheduleCheckReport.h"

#include <string>

namespace quorlin {

// Adds a finding for each spot of a document that its ad's campaign rules would not have let play
// where it stands: a broadcast date outside the ad's flight or on a weekday it does not play, an
// avail start outside its hours, a play beyond its max in the document, a play closer to the ad's
// previous one than its apart, or a second ad of its group in one avail; and one for each ordered
// ad that plays more or fewer times than its order for the day. Each ad plays by its own line or
// the * line. Up to kFindingsPerRule findings per document, then a count of the rest.
void CheckCampaignRules(const std::string& path, const ScheduleDocument& document, const CampaignRules& rules,
                        ScheduleCheckReport& report);

}  // namespace quorlin
