#pragma once

#include "adlist/AdEntry.h"
#include "schedule/LocalTime.h"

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
    CalendarDate firstDate;
    CalendarDate lastDate;  // included
    TimeOfDay fromTime;  // each broadcast day begins at this local time
    TimeOfDay toTime;  // ... and ends at this one, on the next day when earlier
    int zoneIndex = -1;  // row of TimeZoneTable; -1 when none is selected
    int dayOffset = 6;  // hours
    std::vector<AdEntry> ads;
    std::optional<std::size_t> startIndex;  // selected ad row
};

}  // namespace quorlin
