#pragma once

#include "schedule/DayOffsetTimes.h"
#include "schedule/GenerationRequest.h"

#include <string>
#include <utility>
#include <vector>

namespace quorlin::test {

// A run as the preview's tests and its benchmark ask for one: zone ID 0295, a minute of spots an
// avail unless another budget is given, broadcast days from 06:00 (day offset 6), with the period,
// the dates, the time-zone row and the ads given. Header-only, so that the benchmark, which links
// no test code, can take it.
inline GenerationRequest PreviewRequest(std::string periodText, CalendarDate firstDate, CalendarDate lastDate,
                                        int zoneIndex, std::vector<AdEntry> ads,
                                        std::string spotBudgetText = "60")
{
    GenerationRequest request;
    request.zoneId = "0295";
    request.periodText = std::move(periodText);
    request.spotBudgetText = std::move(spotBudgetText);
    request.firstDate = firstDate;
    request.lastDate = lastDate;
    const DayOffsetTimes times = TimesForDayOffset(6);
    request.fromTime = times.from;
    request.toTime = times.to;
    request.dayOffset = 6;
    request.zoneIndex = zoneIndex;
    request.ads = std::move(ads);
    return request;
}

}  // namespace quorlin::test
