/*
 * Lifts stored settings to usable values, leaving alone those already high enough or chosen.
 */
#include "schedule/ScheduleSettings.h"

#include "clock/LocalTime.h"
#include "schedule/TimeZoneTable.h"

#include <algorithm>

namespace quorlin {

void RaiseToMinimumSeconds(ScheduleSettings& settings)
{
    settings.Period = std::max(settings.Period, kMinimumSeconds);
    settings.SpotDuration = std::max(settings.SpotDuration, kMinimumSeconds);
}

void ChooseDefaultTimeZone(ScheduleSettings& settings)
{
    // Row 0 counts as a choice, so only a negative index is replaced.
    if (settings.TimeOffsetIndex < 0)
        settings.TimeOffsetIndex = FindNearestTimeZone(LocalStandardOffset());
}

}  // namespace quorlin
