#pragma once

#include "common/FileSystem.h"
#include "plan/DayFrame.h"
#include "plan/PlanInput.h"
#include "schedule/GenerationHost.h"
#include "schedule/GenerationRequest.h"
#include "schedule/RunReceipt.h"
#include "schedule/ScheduleObserver.h"
#include "schedule/ScheduleSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlin {

namespace GenerationMessages {
inline constexpr std::string_view kBadZoneId = "Zone ID must be a 4 HEX digits !!!";
inline constexpr std::string_view kBadPeriod = "Period must be > 10 seconds !!!";
inline constexpr std::string_view kBadSpotBudget = "Spot duration must be > 10 seconds !!!";
// The spots of an avail must end by the next avail's start: a longer budget writes breaks that
// overlap.
inline constexpr std::string_view kSpotBudgetOverPeriod = "Spot duration must be <= period !!!";
inline constexpr std::string_view kNoTimeZone = "Time zone must be chosen !!!";
inline constexpr std::string_view kCannotCreate = "Can't create schedule file!";
inline constexpr std::string_view kCannotWrite = "Can't write schedule file!";
inline constexpr std::string_view kAllDone = "All done !!!";
// A window is three periods long, and its length is written as a time of day: it must be shorter
// than a day.
inline constexpr std::string_view kPeriodTooLong = "Period must be < 28800 seconds !!!";
// A date-time has four digits of year.
inline constexpr std::string_view kDayEndsTooLate = "Last day must end by 9999-12-31 !!!";
}  // namespace GenerationMessages

// The longest period whose window (three periods) still fits in a day.
inline constexpr std::int32_t kLongestPeriod = 28799;

// The refusal of a run whose schedule folder another run is writing into.
std::string FolderBusyMessage(const std::string& folder);

// The refusal of a run whose schedule folder cannot be locked against other runs, and why.
std::string FolderLockRefusedMessage(const std::string& folder, const std::string& reason);
// What a run stopped on request says: how many of its days it wrote, which they are, and from which
// day on nothing was touched.
std::string StoppedMessage(const CalendarDate& firstDate, std::int64_t written, std::int64_t days);

// Exactly four characters, each a digit or a letter A to F in either case.
bool IsValidZoneId(std::string_view text);

// What the plan of the request's run is made from: its ads and rules, the avails' layout and its
// days. The request must outlive it; period and spotBudget are those the run's checks accepted.
PlanInput PlanInputOf(const GenerationRequest& request, std::int32_t period, std::int32_t spotBudget);

// The checks that GenerateSchedules and PlanSchedules make before anything else, in their order:
// the zone ID, the period, the spot budget, the time zone and the last day. For a front end that
// must refuse before it does other work (hashing the media files): true when they pass, otherwise
// after the refusal's message and focus. Accepted values are stored into the settings as they pass.
bool CheckGenerationRequest(const GenerationRequest& request, ScheduleSettings& settings,
                            GenerationHost& host);

// The Generate command: checks the zone ID, the period, the spot budget (from 10 seconds up to
// the period) and the time zone, then writes one schedule and its companion per day from the first
// to the last date, holding the schedule folder's lock throughout (refused with FolderBusyMessage
// while another run holds it). Accepted values are stored into the settings as they pass their
// checks. The host hears of each day written and the progress in days; a run that wrote every day
// ends with ShowCompleted, any other with a message. Between days the run asks the host whether to
// stop (ProgressObserver::StopRequested); a stopped run finishes the days already handed to the
// writer, writes nothing further and says how far it got. ShowCompleted gets the run's receipt,
// its notices (shortfalls of orders, ads that never play) among it.
void GenerateSchedules(const GenerationRequest& request, ScheduleSettings& settings, GenerationHost& host,
                       FileSystem& fileSystem);

// The same run, telling the observer (when there is one) each day and avail as it is written.
void GenerateSchedules(const GenerationRequest& request, ScheduleSettings& settings, GenerationHost& host,
                       FileSystem& fileSystem, ScheduleObserver* observer);

// The same run without files: the same checks and messages, the same days and the same decisions
// as GenerateSchedules, told to the observer and written nowhere. It locks no folder, leaves the
// window's date and file name alone (no ShowDay) and ends with no message; the host hears of each
// day's progress and is asked between days whether to stop. True when every day was planned,
// false after a refusal or a stop (which says nothing); the receipt, when given, is then the one
// GenerateSchedules would give, without a folder.
bool PlanSchedules(const GenerationRequest& request, ScheduleSettings& settings, GenerationHost& host,
                   ScheduleObserver& observer, RunReceipt* receipt = nullptr);

}  // namespace quorlin
