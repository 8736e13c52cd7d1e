#pragma once

#include "airtime/Airtime.h"
#include "airtime/UnplayedAds.h"
#include "common/MessageSink.h"
#include "schedule/GenerationRequest.h"
#include "schedule/ScheduleDocument.h"

#include <cstdint>
#include <optional>

namespace quorlin {

struct RunPreviewResult {
    bool accepted = false;  // the run's checks passed and every day was made
    std::optional<int> refusedField;  // the control the run would move the focus to
    Airtime airtime;
    std::optional<ScheduleDocument> firstDay;
    std::int64_t spotBudget = 0;  // as the run read it from the request
    std::int64_t days = 0;
    std::vector<UnplayedAd> unplayed;  // the ads of the list that never play in the whole run
};

// What Generate would write for the request, without writing anything: the run itself goes
// through its checks and writes every document and companion into memory, where each document is
// read back into the airtime as it is finished and then dropped (the first day is kept). Being the
// same run, it cannot drift from what Generate writes. Messages of a refused request go to the
// sink; the success message does not.
RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages);

}  // namespace quorlin
