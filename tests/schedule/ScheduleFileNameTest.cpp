/*
 * Checks how a schedule's path is rebuilt for another date, zone ID and revision. Each row pairs
 * an input path and those values with the whole path expected back, and one parameterized test
 * runs over two tables, one for each path style. The rows share no state, so their order doesn't
 * matter.
 */
#include "schedule/ScheduleFileName.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

// Rows are brace-initialized by position, so reordering the fields means reordering the values in
// both tables.
struct NameCase {
    // Only the folder part survives; the old file name is dropped, even when it holds another date
    // or revision.
    const char* path;
    CalendarDate date;
    const char* zoneId;
    int revision;
    // Named in each row, so both sets of separator rules are tested whatever platform the test is
    // built on.
    PathStyle style;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failing row is printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.path << " -> " << c.name;
}

class BuildScheduleFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(BuildScheduleFileNameTest, KeepsTheFolderAndBuildsTheName)
{
    const NameCase& c = GetParam();
    // The fourth part of the name is fixed here, so every expected name must contain VORN.
    EXPECT_EQ(BuildScheduleFileName(c.path, c.date, c.zoneId, "VORN", c.revision, c.style), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BuildScheduleFileNameTest,
    testing::Values(
        NameCase{R"(D:\AIS\schedule\20171205-0295-VORN-1.sch)",
                 {2017, 12, 6},
                 "0295",
                 2,
                 PathStyle::Windows,
                 R"(D:\AIS\schedule\20171206-0295-VORN-2.sch)"},
        NameCase{"/srv/ais/schedule/plan.sch",
                 {2018, 1, 2},
                 "0A1f",
                 1,
                 PathStyle::Windows,
                 "/srv/ais/schedule/20180102-0A1f-VORN-1.sch"},
        NameCase{"plan.sch", {2018, 1, 2}, "0295", 1, PathStyle::Windows, "20180102-0295-VORN-1.sch"},
        NameCase{R"(D:\AIS\schedule\)",
                 {2018, 1, 2},
                 "0295",
                 1,
                 PathStyle::Windows,
                 R"(D:\AIS\20180102-0295-VORN-1.sch)"},
        NameCase{"C:plan.sch", {2018, 1, 2}, "0295", 1, PathStyle::Windows, "C:20180102-0295-VORN-1.sch"},
        // The zone ID field is being edited and is empty for the moment.
        NameCase{
            R"(D:\AIS\x.sch)", {2018, 1, 2}, "", 1, PathStyle::Windows, R"(D:\AIS\20180102--VORN-1.sch)"}));

INSTANTIATE_TEST_SUITE_P(
    Posix, BuildScheduleFileNameTest,
    testing::Values(NameCase{"/srv/ais/schedule/20171205-0295-VORN-1.sch",
                             {2017, 12, 6},
                             "0295",
                             2,
                             PathStyle::Posix,
                             "/srv/ais/schedule/20171206-0295-VORN-2.sch"},
                    NameCase{"/srv/ais/schedule/",
                             {2018, 1, 2},
                             "0295",
                             1,
                             PathStyle::Posix,
                             "/srv/ais/20180102-0295-VORN-1.sch"},
                    NameCase{
                        "plan.sch", {2018, 1, 2}, "0295", 5, PathStyle::Posix, "20180102-0295-VORN-5.sch"},
                    // Backslash and colon are ordinary characters of a POSIX file name.
                    NameCase{"/srv/C:plan\\x.sch",
                             {2018, 1, 2},
                             "0295",
                             1,
                             PathStyle::Posix,
                             "/srv/20180102-0295-VORN-1.sch"}));

}  // namespace
}  // namespace quorlin
