#include "schedule/LocalClockInstants.h"

#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

struct ClockCase {
    const char* zone;
    LocalDateTime local;
    std::vector<Instant> instants;  // worked out from the zone's published offsets
};

class LocalClockInstantsTest : public testing::TestWithParam<ClockCase> {};

TEST_P(LocalClockInstantsTest, GivesEveryInstantTheClockShowsTheTime)
{
    const test::TimeZoneScope zone(GetParam().zone);
    EXPECT_EQ(InstantsOfLocalTime(GetParam().local), GetParam().instants);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalClockInstantsTest,
    testing::Values(
        // An ordinary winter evening in Berlin (UTC+1): 2018-01-15 20:00 is 19:00 UTC.
        ClockCase{"Europe/Berlin", {{2018, 1, 15}, {20, 0, 0}}, {1516042800}},
        // The hour that repeats on 2018-10-28: 02:30 CEST (00:30 UTC) and 02:30 CET (01:30 UTC).
        ClockCase{"Europe/Berlin", {{2018, 10, 28}, {2, 30, 0}}, {1540686600, 1540690200}},
        // The hour skipped on 2018-03-25: 02:30 never shows.
        ClockCase{"Europe/Berlin", {{2018, 3, 25}, {2, 30, 0}}, {}},
        // The last second before the skip and the first after it: 00:59:59 and 01:00:00 UTC.
        ClockCase{"Europe/Berlin", {{2018, 3, 25}, {1, 59, 59}}, {1521939599}},
        ClockCase{"Europe/Berlin", {{2018, 3, 25}, {3, 0, 0}}, {1521939600}},
        // Lord Howe Island changes by half an hour: 01:45 repeats on 2018-04-01 (UTC+11, then +10:30).
        ClockCase{"Australia/Lord_Howe", {{2018, 4, 1}, {1, 45, 0}}, {1522507500, 1522509300}},
        // Moscow, no summer time: the golden schedule's first avail, 03:00 UTC.
        ClockCase{"Europe/Moscow", {{2017, 12, 5}, {6, 0, 0}}, {1512442800}}));

}  // namespace
}  // namespace quorlin
