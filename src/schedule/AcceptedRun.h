#pragma once

#include "plan/PlanInput.h"
#include "schedule/GenerationHost.h"
#include "schedule/GenerationRequest.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleSettings.h"

#include <optional>

namespace quorlin {

// What a run's checks accepted: every day's document but its frame, and the plan's input, which
// holds the days (RunDays). It points into the request it was accepted from, which must outlive it.
struct AcceptedRun {
    ScheduleDocumentParams document;
    PlanInput input;
};

// The checks of a run, in order: the first refusal is told to the host and ends the run. Accepted
// values are stored into the settings as they pass.
std::optional<AcceptedRun> AcceptRun(const GenerationRequest& request, ScheduleSettings& settings,
                                     GenerationHost& host);

}  // namespace quorlin
