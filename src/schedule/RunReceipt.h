#pragma once

#include "campaign/AdListRules.h"
#include "clock/LocalTime.h"
#include "common/Notice.h"
#include "plan/UnplayedAds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin {

// What a run that went through did, for the person who started it: where it wrote, which days,
// what it replaced, the settings it used, the rules files it read, and every notice of the run.
struct RunReceipt {
    std::string folder;  // written into; empty for a run that wrote nothing
    CalendarDate firstDate;
    CalendarDate lastDate;
    std::int64_t days = 0;
    std::int64_t replaced = 0;  // schedules that stood under a day's name and were replaced
    std::string zoneId;
    std::int32_t period = 0;
    std::int32_t spotBudget = 0;
    std::string suffix;  // written after every date-time
    std::vector<AdListRules::Source> rulesFiles;  // looked for; none: no rules were asked for
    std::vector<Notice> notices;
    std::vector<UnplayedAd> unplayed;  // the ads its NeverPlays notice names

    // The notices of one kind.
    std::vector<Notice> NoticesOf(NoticeKind kind) const;
};

// The receipt as a person reads it, one fact a line, the notices last.
std::string ReceiptText(const RunReceipt& receipt);

// The shortfalls of the receipt as one message: what the window shows before the run's last
// message, and the command line on standard error. Empty when there are none.
std::string ShortfallsMessage(const RunReceipt& receipt);

}  // namespace quorlin
