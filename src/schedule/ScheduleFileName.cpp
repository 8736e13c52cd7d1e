#include "schedule/ScheduleFileName.h"

#include "schedule/TimeFormat.h"

namespace quorlin {

std::string BuildScheduleFileName(std::string_view path, const CalendarDate& date, std::string_view zoneId,
                                  std::string_view networkName, int revision, PathStyle style)
{
    std::string name = FolderOf(path, style);
    AppendBroadcastDate(name, date);
    name += '-';
    name += zoneId;
    name += '-';
    name += networkName;
    name += '-';
    name += std::to_string(revision);
    name += ".sch";
    return name;
}

}  // namespace quorlin
