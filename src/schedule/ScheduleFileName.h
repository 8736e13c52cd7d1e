#pragma once

#include "common/PathRules.h"
#include "clock/LocalTime.h"

#include <string>
#include <string_view>

namespace quorlin {

// The revision numbers a schedule file name can carry; a run starts with the first.
inline constexpr int kFirstRevision = 1;
inline constexpr int kLastRevision = 5;

// "<folder of path>YYYYMMDD-<zone ID>-<network>-<revision>.sch". Only the folder of the given
// path is kept; the zone ID is taken as it stands, unchecked.
std::string BuildScheduleFileName(std::string_view path, const CalendarDate& date, std::string_view zoneId,
                                  std::string_view networkName, int revision,
                                  PathStyle style = PathStyle::Native);

// The schedule path after the first-date field shows another day, as every front end rebuilds it:
// the file name of that day in the folder of the current path, for the network every schedule is
// for. No current path (no schedule location chosen yet) stays no path.
std::string ScheduleFileNameForDay(std::string_view currentPath, const CalendarDate& date,
                                   std::string_view zoneId, int revision);

}  // namespace quorlin
