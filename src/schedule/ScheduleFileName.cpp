/*
 * Builds a schedule file's path from the folder of a given path plus date, zone, network and
 * revision joined by hyphens.
 */
#include "schedule/ScheduleFileName.h"

#include "schedule/NetworkName.h"
#include "schedule/TimeFormat.h"

namespace quorlin {

std::string BuildScheduleFileName(std::string_view path, const CalendarDate& date, std::string_view zoneId,
                                  std::string_view networkName, int revision, PathStyle style)
{
    // Must end in its separator, as the date follows directly.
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

std::string ScheduleFileNameForDay(std::string_view currentPath, const CalendarDate& date,
                                   std::string_view zoneId, int revision)
{
    // No current path gives an empty result, not a bare file name.
    if (currentPath.empty())
        return {};
    return BuildScheduleFileName(currentPath, date, zoneId, NetworkName, revision);
}

}  // namespace quorlin
