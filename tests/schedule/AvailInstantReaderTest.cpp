#include "schedule/AvailInstantReader.h"

#include "schedule/ScheduleDocumentReader.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlin {
namespace {

using Outcome = AvailInstantReader::Outcome;

struct Expected {
    Outcome outcome;
    Instant start = 0;  // Read only
    friend bool operator==(const Expected&, const Expected&) = default;
};

void PrintTo(const Expected& e, std::ostream* os)
{
    *os << static_cast<int>(e.outcome) << "@" << e.start;
}

struct AvailCase {
    const char* name;
    const char* zone;
    Instant dayStart;
    const char* windowDuration;  // of every window: three periods
    std::vector<std::string> starts;  // clock texts, without a zone suffix
    std::vector<Expected> expected;
};

void PrintTo(const AvailCase& c, std::ostream* os)
{
    *os << c.name;
}

// A document of one avail per window, as the writer lays a day out.
std::string Document(const AvailCase& c)
{
    std::string bytes = "<Schedule><Program>";
    for (const std::string& start : c.starts) {
        bytes += "<Window windowDuration=\"" + std::string(c.windowDuration) + "\"><Avail availStart=\"" +
            start + "+01:00\"/></Window>";
    }
    return bytes + "</Program></Schedule>";
}

class AvailInstantReaderTest : public testing::TestWithParam<AvailCase> {};

TEST_P(AvailInstantReaderTest, ReadsEachAvailAtTheInstantTheDaysRhythmGivesIt)
{
    const AvailCase& c = GetParam();
    const test::TimeZoneScope zone(c.zone);
    const ScheduleReadResult read = ScheduleDocumentReader::Read(Document(c));
    ASSERT_TRUE(read.ok) << read.error;
    AvailInstantReader reader(c.dayStart);
    std::vector<Expected> found;
    read.document.ForEachAvail([&](const ScheduleWindow& window, const ScheduleAvail& avail) {
        const AvailInstantReader::Reading reading = reader.Next(window, avail);
        found.push_back({reading.outcome, reading.outcome == Outcome::Read ? reading.start : 0});
    });
    EXPECT_EQ(found, c.expected);
}

// Instants worked out from the zones' published changes (as zdump prints them): Berlin leaves
// 01:59:59 CET for 03:00 CEST at 2027-03-28 01:00 UTC and 02:59:59 CEST for 02:00 CET at
// 2027-10-31 01:00 UTC; Sydney leaves 02:59:59 AEDT for 02:00 AEST at 2027-04-03 16:00 UTC and
// 01:59:59 AEST for 03:00 AEDT at 2027-10-02 16:00 UTC.
constexpr Instant kBerlinSpringDay = 1806188400;  // 2027-03-28 00:00 CET, 2027-03-27 23:00 UTC
constexpr Instant kBerlinAutumnDay = 1824933600;  // 2027-10-31 00:00 CEST, 2027-10-30 22:00 UTC
constexpr Instant kSydneyAutumnDay = 1806757200;  // 2027-04-04 00:00 AEDT, 2027-04-03 13:00 UTC
constexpr Instant kSydneySpringDay = 1822485600;  // 2027-10-03 00:00 AEST, 2027-10-02 14:00 UTC
constexpr Instant kBerlinWinterDay = 1799967600;  // 2027-01-15 00:00 CET, 2027-01-14 23:00 UTC

Expected At(Instant instant)
{
    return {Outcome::Read, instant};
}

INSTANTIATE_TEST_SUITE_P(
    SummerTime, AvailInstantReaderTest,
    testing::Values(
        AvailCase{"BerlinSpringSkipsAnHourOfClockNotOfRhythm",
                  "Europe/Berlin",
                  kBerlinSpringDay,
                  "01300000",
                  {"2027-03-28T00:00:00", "2027-03-28T00:30:00", "2027-03-28T01:00:00", "2027-03-28T01:30:00",
                   "2027-03-28T03:00:00", "2027-03-28T03:30:00"},
                  {At(kBerlinSpringDay), At(kBerlinSpringDay + 1800), At(kBerlinSpringDay + 3600),
                   At(kBerlinSpringDay + 5400), At(kBerlinSpringDay + 7200), At(kBerlinSpringDay + 9000)}},
        AvailCase{"BerlinSpringTextInTheSkippedHour",
                  "Europe/Berlin",
                  kBerlinSpringDay,
                  "01300000",
                  {"2027-03-28T00:00:00", "2027-03-28T02:30:00"},
                  {At(kBerlinSpringDay), {Outcome::Skipped}}},
        // 01:45 summer time, then 02:00 to 02:45 twice: ten avails a quarter of an hour apart.
        AvailCase{"BerlinAutumnBothRunsOfTheRepeatedHour",
                  "Europe/Berlin",
                  kBerlinAutumnDay + 6300,
                  "00450000",
                  {"2027-10-31T01:45:00", "2027-10-31T02:00:00", "2027-10-31T02:15:00", "2027-10-31T02:30:00",
                   "2027-10-31T02:45:00", "2027-10-31T02:00:00", "2027-10-31T02:15:00", "2027-10-31T02:30:00",
                   "2027-10-31T02:45:00", "2027-10-31T03:00:00"},
                  {At(kBerlinAutumnDay + 6300), At(kBerlinAutumnDay + 7200), At(kBerlinAutumnDay + 8100),
                   At(kBerlinAutumnDay + 9000), At(kBerlinAutumnDay + 9900), At(kBerlinAutumnDay + 10800),
                   At(kBerlinAutumnDay + 11700), At(kBerlinAutumnDay + 12600), At(kBerlinAutumnDay + 13500),
                   At(kBerlinAutumnDay + 14400)}},
        // Every 90 minutes: 02:00 comes one period after 01:30 only as 02:00 CET (01:00 UTC); the
        // earliest instant after 01:30 would be 02:00 CEST, half an hour on.
        AvailCase{
            "BerlinAutumnOnePeriodAfterTheAvailBefore",
            "Europe/Berlin",
            kBerlinAutumnDay,
            "04300000",
            {"2027-10-31T00:00:00", "2027-10-31T01:30:00", "2027-10-31T02:00:00", "2027-10-31T03:30:00"},
            {At(kBerlinAutumnDay), At(kBerlinAutumnDay + 5400), At(kBerlinAutumnDay + 10800),
             At(kBerlinAutumnDay + 16200)}},
        // Every 3 h 15 min: the second avail, 02:15 CET, is told from 02:15 CEST by its window of
        // three periods, before any period is known.
        AvailCase{"BerlinAutumnSecondAvailByItsWindowsLength",
                  "Europe/Berlin",
                  kBerlinAutumnDay,
                  "09450000",
                  {"2027-10-31T00:00:00", "2027-10-31T02:15:00"},
                  {At(kBerlinAutumnDay), At(kBerlinAutumnDay + 11700)}},
        AvailCase{
            "SydneyAutumnOnePeriodAfterTheAvailBefore",
            "Australia/Sydney",
            kSydneyAutumnDay,
            "04300000",
            {"2027-04-04T00:00:00", "2027-04-04T01:30:00", "2027-04-04T02:00:00", "2027-04-04T03:30:00"},
            {At(kSydneyAutumnDay), At(kSydneyAutumnDay + 5400), At(kSydneyAutumnDay + 10800),
             At(kSydneyAutumnDay + 16200)}},
        AvailCase{"SydneySpringSkipsAnHourOfClockNotOfRhythm",
                  "Australia/Sydney",
                  kSydneySpringDay,
                  "01300000",
                  {"2027-10-03T00:00:00", "2027-10-03T00:30:00", "2027-10-03T01:00:00", "2027-10-03T01:30:00",
                   "2027-10-03T03:00:00"},
                  {At(kSydneySpringDay), At(kSydneySpringDay + 1800), At(kSydneySpringDay + 3600),
                   At(kSydneySpringDay + 5400), At(kSydneySpringDay + 7200)}}));

// Documents from elsewhere: an avail that goes back in time is judged as it stands and the ones
// after it against it; a text that is no date-time is passed over.
INSTANTIATE_TEST_SUITE_P(Faults, AvailInstantReaderTest,
                         testing::Values(AvailCase{"FirstAvailBeforeTheDay",
                                                   "Europe/Berlin",
                                                   kBerlinWinterDay,
                                                   "03000000",
                                                   {"2027-01-14T23:00:00", "2027-01-15T00:00:00"},
                                                   {{Outcome::NotAfter}, At(kBerlinWinterDay)}},
                                         AvailCase{"AvailBackInTimeAndNotATime",
                                                   "Europe/Berlin",
                                                   kBerlinWinterDay,
                                                   "03000000",
                                                   {"2027-01-15T00:00:00", "2027-01-15T01:00:00",
                                                    "2027-01-15T00:30:00", "2027-01-15T02:00:00",
                                                    "2027-01-15T3:00:00"},
                                                   {At(kBerlinWinterDay),
                                                    At(kBerlinWinterDay + 3600),
                                                    {Outcome::NotAfter},
                                                    At(kBerlinWinterDay + 7200),
                                                    {Outcome::NotATime}}}));

}  // namespace
}  // namespace quorlin
