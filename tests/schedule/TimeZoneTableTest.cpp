/*
 * Checks the time zone table against its own labels, and the two lookups into it, by nearest
 * offset and by exact label.
 */
#include "schedule/TimeZoneTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace quorlin {
namespace {

struct NearestCase {
    std::int32_t offset;
    int row;
};

void PrintTo(const NearestCase& c, std::ostream* os)
{
    *os << c.offset;
}

class FindNearestTimeZoneTest : public testing::TestWithParam<NearestCase> {};

TEST_P(FindNearestTimeZoneTest, PicksTheFirstNearestRowWithinAnHour)
{
    EXPECT_EQ(FindNearestTimeZone(GetParam().offset), GetParam().row) << GetParam().offset;
}

// 5400 s lies 1800 s from both +01:00 and +02:00 and takes the earlier row; 20700 s is 5 h 45 min,
// the row the label lookup below also gives as 23.
INSTANTIATE_TEST_SUITE_P(Rows, FindNearestTimeZoneTest,
                         testing::Values(NearestCase{10800, 17}, NearestCase{0, 14}, NearestCase{19800, 22},
                                         NearestCase{45900, 36}, NearestCase{-12600, 10},
                                         NearestCase{-45000, 0},  // within the hour of row 0
                                         NearestCase{55000, 0},  // no row within an hour: row 0 as well
                                         NearestCase{5400, 15},  // halfway between two rows: the first wins
                                         NearestCase{20700, 23}));

TEST(TimeZoneTableTest, LabelsMatchTheirOffsets)
{
    ASSERT_EQ(TimeZoneTable.size(), 39u);
    for (const TimeZoneEntry& row : TimeZoneTable) {
        if (row.offset == 0) {
            EXPECT_EQ(row.label, "Z");
            continue;
        }
        // The sign is printed apart, so the fields need the magnitude: -12600 gives 12600, then 3
        // hours and 210 % 60 = 30 minutes, "-03:30".
        const int magnitude = std::abs(row.offset);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%c%02d:%02d", row.offset < 0 ? '-' : '+', magnitude / 3600,
                      magnitude / 60 % 60);
        EXPECT_EQ(row.label, expected);
    }
    EXPECT_EQ(FindTimeZoneByLabel("+05:45"), 23);
    EXPECT_EQ(FindTimeZoneByLabel("Z"), 14);
    // Labels match as whole text: an hour without its leading zero finds nothing.
    EXPECT_EQ(FindTimeZoneByLabel("+5:45"), std::nullopt);
}

}  // namespace
}  // namespace quorlin
