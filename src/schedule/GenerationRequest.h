#pragma once

#include "adlist/AdEntry.h"
#include "campaign/AdListRules.h"
#include "plan/RunDays.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleFileName.h"
#include "clock/LocalTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// What the Generate command takes from the main window's controls.
struct GenerationRequest {
    std::string zoneId;  // the zone ID as typed
    std::string periodText;  // Period field text, read as a leading integer
    std::string spotBudgetText;  // Spot field text, read the same way
    std::string firstPath;  // full path of the first day's schedule file
    int revision = kFirstRevision;  // in every day's file name
    CalendarDate firstDate;
    CalendarDate lastDate;  // included
    TimeOfDay fromTime;  // each broadcast day begins at this local time
    TimeOfDay toTime;  // ... and ends at this one, on the next day when earlier
    int zoneIndex = -1;  // row of TimeZoneTable; -1 when none is selected
    int dayOffset = kDefaultDayOffset;  // hours
    std::vector<AdEntry> ads;
    std::optional<std::size_t> startIndex;  // selected ad row
    AdListRules rules;  // when each ad may play, as read when the command started
};

// The broadcast days a run writes: the first date to the last, both included; none when the last
// comes before the first.
inline std::int64_t DayCount(const GenerationRequest& request)
{
    return RunDays::CountBetween(request.firstDate, request.lastDate);
}

}  // namespace quorlin
