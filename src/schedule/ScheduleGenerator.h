#pragma once

#include "common/FileSystem.h"
#include "schedule/GenerationHost.h"
#include "schedule/GenerationRequest.h"
#include "schedule/ScheduleSettings.h"

#include <string>
#include <string_view>

namespace quorlin {

namespace GenerationMessages {
inline constexpr std::string_view kBadZoneId = "Zone ID must be a 4 HEX digits !!!";
inline constexpr std::string_view kBadPeriod = "Period must be > 10 seconds !!!";
inline constexpr std::string_view kBadSpotBudget = "Spot duration must be > 10 seconds !!!";
inline constexpr std::string_view kNoTimeZone = "Time zone must be chosen !!!";
inline constexpr std::string_view kCannotCreate = "Can't create schedule file!";
inline constexpr std::string_view kCannotWrite = "Can't write schedule file!";
inline constexpr std::string_view kAllDone = "All done !!!";
}  // namespace GenerationMessages

// The refusal of a run whose schedule folder another run is writing into.
std::string FolderBusyMessage(const std::string& folder);

// Exactly four characters, each a digit or a letter A to F in either case.
bool IsValidZoneId(std::string_view text);

// One broadcast day: avails start at or after start and strictly before end.
struct DayFrame {
    Instant start = 0;
    Instant end = 0;
};

// The frame of a day that begins at the given local time of its date and ends at the To time,
// on the next date when the To time comes earlier. Both ends are local clock times, so a day that
// holds a change to or from summer time is an hour shorter or longer.
DayFrame MakeDayFrame(const CalendarDate& date, const TimeOfDay& from, const TimeOfDay& to);

// The Generate command: checks the zone ID, the period, the spot budget and the time zone, then
// writes one schedule and its companion per day from the first to the last date, holding the
// schedule folder's lock throughout (refused with FolderBusyMessage while another run holds it). Accepted values
// are stored into the settings as they pass their checks.
void GenerateSchedules(const GenerationRequest& request, ScheduleSettings& settings,
                       GenerationHost& host, FileSystem& fileSystem = FileSystem::Local());

}  // namespace quorlin
