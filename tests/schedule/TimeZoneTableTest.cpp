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

// The last row of the list, the clock's own offset, stands after the table and no offset leads to it.
TEST(TimeZoneTableTest, TheClocksOwnOffsetIsTheListsLastRowAndNeverTheNearest)
{
    EXPECT_EQ(TimeZoneListLabel(39), "local");
    EXPECT_EQ(TimeZoneListLabel(38), "+14:00");
    EXPECT_EQ(TimeZoneListLabel(40), "");
    EXPECT_TRUE(IsTimeZoneListRow(39));
    EXPECT_FALSE(IsTimeZoneRow(39));
    EXPECT_EQ(FindTimeZoneByLabel("local"), std::nullopt);  // not a suffix a document may hold
    for (std::int32_t offset = -20 * 3600; offset <= 20 * 3600; offset += 900)
        EXPECT_LT(FindNearestTimeZone(offset), 39) << offset;
}

// What the clock's own offset writes: the table's label where it has the offset, else the offset.
TEST(TimeZoneTableTest, OffsetSuffixesAndTheirReading)
{
    const struct {
        std::int32_t offset;
        const char* suffix;
    } rows[] = {
        {0, "Z"},  // the list's one form of UTC
        {3600, "+01:00"},
        {7200, "+02:00"},
        {39600, "+11:00"},
        {20700, "+05:45"},
        {-34200, "-09:30"},
        {-9000, "-02:30"},  // Newfoundland's summer time: no row
        {-3600 * 23 - 60 * 59, "-23:59"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OffsetSuffix(row.offset), row.suffix) << row.offset;
        EXPECT_EQ(ParseOffsetSuffix(row.suffix), row.offset) << row.suffix;
    }
    EXPECT_EQ(ParseOffsetSuffix("+00:00"), 0);
    for (const char* bad :
         {"", "z", "+5:45", "+05:45:00", "05:45", "+24:00", "+01:60", "+0a:00", "\u00b101:00"})
        EXPECT_EQ(ParseOffsetSuffix(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace quorlin
