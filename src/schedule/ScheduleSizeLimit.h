#pragma once

#include "plan/AvailFill.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleSettings.h"

#include <cstdint>
#include <string_view>

namespace quorlin {

// The largest day this program writes, worked out from what bounds it, so that a reader can
// refuse anything larger without loading it. Each piece is the longest its line can be.
namespace schedulesize {

// A broadcast day runs from From to To on the local clock: 24 hours, plus whatever the clock is
// set back within it. The largest step back on record is a whole day (zones that moved across the
// date line repeated a date), so no day is longer than 48 hours.
inline constexpr std::int64_t kLongestDaySeconds = std::int64_t{2} * 86400;
// Avails start every period, from the day's start to strictly before its end.
inline constexpr std::int64_t kMostAvails = kLongestDaySeconds / kMinimumSeconds;

inline constexpr std::int64_t kNumber = 20;  // digits of any 64-bit count, sign included
inline constexpr std::int64_t kDateTime = 19 + 16;  // YYYY-MM-DDThh:mm:ss and the longest zone suffix
inline constexpr std::int64_t kDuration = 8;  // hhmmssff
// A media file name is at most 255 characters; each becomes at most six bytes ("&quot;").
inline constexpr std::int64_t kLongestName = std::int64_t{255} * 6;

inline constexpr std::int64_t kWindowLine =
    std::string_view("\t<Window windowStart=\"\" windowDuration=\"\">\r\n").size() + kDateTime + kDuration;
inline constexpr std::int64_t kAvailLine =
    std::string_view("\t\t<Avail availNum=\"\" availInWindow=\"1\" availStart=\"\">\r\n").size() + kNumber +
    kDateTime;
inline constexpr std::int64_t kAvailEnd = std::string_view("\t\t</Avail>\r\n\t</Window>\r\n").size();
inline constexpr std::int64_t kSpotLine =
    std::string_view("\t\t\t<Spot schedSource=\"Local\" adId=\"sec\" spotId=\"\" length=\"\" "
                     "positionInAvail=\"\" trafficId=\"\" eventType=\"LOI\"/>\r\n")
        .size() +
    kNumber + kLongestName + kDuration + 2 * kNumber;
// The fill passes put an ad into an avail at most once each, so an avail of a one-ad list holds at
// most that many spots; ten spots of the longest name is the most text an avail is taken to hold.
inline constexpr std::int64_t kSpotsPerAvail = static_cast<std::int64_t>(kAvailFillPasses);
// The declaration, the Schedule and Program lines and the closing lines, with room to spare.
inline constexpr std::int64_t kHead = 1024;

}  // namespace schedulesize

// 299,135,104 bytes, about 300 MB.
inline constexpr std::int64_t kLargestScheduleBytes = schedulesize::kHead +
    schedulesize::kMostAvails *
        (schedulesize::kWindowLine + schedulesize::kAvailLine + schedulesize::kAvailEnd +
         schedulesize::kSpotsPerAvail * schedulesize::kSpotLine);

}  // namespace quorlin
