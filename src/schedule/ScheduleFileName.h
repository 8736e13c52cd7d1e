#pragma once

#include "common/PathRules.h"
#include "schedule/LocalTime.h"

#include <string>
#include <string_view>

namespace quorlin {

// "<folder of path>YYYYMMDD-<zone ID>-<network>-<revision>.sch". Only the folder of the given
// path is kept; the zone ID is taken as it stands, unchecked.
std::string BuildScheduleFileName(std::string_view path, const CalendarDate& date, std::string_view zoneId,
                                  std::string_view networkName, int revision,
                                  PathStyle style = PathStyle::Native);

}  // namespace quorlin
