#pragma once

#include "airtime/Airtime.h"
#include "common/Notice.h"
#include "plan/UnplayedAds.h"
#include "common/MessageSink.h"
#include "common/ProgressObserver.h"
#include "schedule/GenerationRequest.h"
#include "schedule/RunReceipt.h"
#include "schedule/ScheduleDocument.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quorlin {

struct RunPreviewResult {
    bool accepted = false;  // the run's checks passed and every day was made
    bool stopped = false;  // a stop was requested before the run had made every day
    std::optional<int> refusedField;  // the control the run would move the focus to
    Airtime airtime;
    std::optional<ScheduleDocument> firstDay;
    std::int64_t spotBudget = 0;  // as the run read it from the request
    std::int64_t days = 0;
    std::vector<UnplayedAd> unplayed;  // the ads of the list that never play in the whole run
    std::vector<Notice> notices;  // what the run would tell: shortfalls, the ads that never play
    RunReceipt receipt;  // what Generate's receipt would say, but for the folder
};

// Whether a preview also keeps its first day as the document Generate would write.
enum class PreviewDay { First, None };

// What Generate would write for the request, without writing anything: the run itself goes
// through its checks and makes the same decisions for every day (PlanSchedules), which are
// counted into the airtime as they are made, so it cannot drift from what Generate writes. The
// first day, when asked for, is written into memory and read back, on a thread of its own while
// the run is counted. Messages of a refused request
// go to the sink; nothing is said of a run that goes through.
RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages,
                            PreviewDay day = PreviewDay::First);

// The same, telling the progress in days and stopping between days when asked. A stopped preview
// says nothing of its stop: whoever asked for it knows.
RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver& progress, PreviewDay day = PreviewDay::First);

// What computes a preview for the window, on a thread of its own: the messages and the progress
// are told on that thread. The window depends on nothing else, so what computes the airtime can
// change without the window changing.
using PreviewComputation =
    std::function<RunPreviewResult(const GenerationRequest&, MessageSink&, ProgressObserver&)>;

}  // namespace quorlin
