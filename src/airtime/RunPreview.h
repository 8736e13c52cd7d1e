#pragma once

#include "airtime/Airtime.h"
#include "airtime/Inventory.h"
#include "airtime/RunPictures.h"
#include "common/MessageSink.h"
#include "common/Notice.h"
#include "common/ProgressObserver.h"
#include "plan/UnplayedAds.h"
#include "schedule/GenerationRequest.h"
#include "schedule/RunReceipt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quorlin {

struct RunPreviewResult {
    bool accepted = false;  // the run's checks passed and every day was made
    bool stopped = false;  // a stop was requested before the run had made every day
    std::optional<int> refusedField;  // the control the run would move the focus to
    Airtime airtime;  // empty unless asked for
    Inventory inventory;  // likewise
    // Any day of the run as a picture, from the run's decisions; none unless asked for and accepted.
    std::shared_ptr<RunPictures> pictures;
    std::int64_t spotBudget = 0;  // as the run read it from the request
    std::int64_t days = 0;
    std::vector<UnplayedAd> unplayed;  // the ads of the list that never play in the whole run
    std::vector<Notice> notices;  // what the run would tell: shortfalls, the ads that never play
    RunReceipt receipt;  // what Generate's receipt would say, but for the folder
};

// What a preview makes of the run: the window wants everything, a dry run one table.
struct PreviewParts {
    bool airtime = true;
    bool inventory = true;
    bool pictures = true;  // what draws any day of the run (a copy of the request)

    static PreviewParts Airtime() { return {true, false, false}; }
    static PreviewParts Inventory() { return {false, true, false}; }
};

// What Generate would write for the request, without writing anything: the run itself goes
// through its checks and makes the same decisions for every day (PlanSchedules), which are
// counted into the airtime and the inventory as they are made, so they cannot drift from what
// Generate writes; a day's picture is planned again on the same road. Messages of a refused
// request go to the sink; nothing is said of a run that goes through.
RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages, PreviewParts parts = {});

// The same, telling the progress in days and stopping between days when asked. A stopped preview
// says nothing of its stop: whoever asked for it knows.
RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver& progress, PreviewParts parts = {});

// What computes a preview for the window, on a thread of its own: the messages and the progress
// are told on that thread. The window depends on nothing else, so what computes the airtime can
// change without the window changing.
using PreviewComputation =
    std::function<RunPreviewResult(const GenerationRequest&, MessageSink&, ProgressObserver&)>;

}  // namespace quorlin
