/*
 * Pins the exact text that durations, ISO date-times and broadcast dates are given, including
 * negative durations and local clock time under a foreign suffix.
 */
#include "schedule/TimeFormat.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::TimeZoneScope;

struct DurationCase {
    std::int64_t seconds;
    const char* text;
};

void PrintTo(const DurationCase& c, std::ostream* os)
{
    *os << c.seconds;
}

class FormatDurationTest : public testing::TestWithParam<DurationCase> {};

TEST_P(FormatDurationTest, DropsWholeDaysAndPadsEachField)
{
    EXPECT_EQ(FormatDuration(GetParam().seconds), GetParam().text);
}

// Each result holds hours, minutes, seconds and a last pair that stays 00: 90061 s is a day and
// 3661 s, the day is dropped, and 01 01 01 00 remains. A minus sign takes one of a field's two
// places, so -3661 gives -1, -1, -1.
INSTANTIATE_TEST_SUITE_P(Rows, FormatDurationTest,
                         testing::Values(DurationCase{30, "00003000"}, DurationCase{10800, "03000000"},
                                         DurationCase{86400, "00000000"}, DurationCase{86399, "23595900"},
                                         DurationCase{90061, "01010100"}, DurationCase{59, "00005900"},
                                         DurationCase{0, "00000000"}, DurationCase{-5, "0000-500"},
                                         DurationCase{-3661, "-1-1-100"}));

TEST(FormatDateTimeTest, PadsEveryFieldAndAppendsTheSuffixUnchanged)
{
    TimeZoneScope utc("UTC");
    const Instant t = ToInstant({2018, 1, 2}, {3, 4, 5});
    EXPECT_EQ(FormatIsoDateTime(t, "Z"), "2018-01-02T03:04:05Z");
    EXPECT_EQ(FormatIsoDateTime(t, "+03:00"), "2018-01-02T03:04:05+03:00");
    EXPECT_EQ(FormatBroadcastDate(t), "20180102");
}

TEST(FormatDateTimeTest, UsesLocalClockTimeWhateverTheSuffix)
{
    // Berlin is two hours ahead of UTC in July, so noon reads 14:00.
    TimeZoneScope berlin("Europe/Berlin");
    const Instant noonUtc = 1530446400;  // 2018-07-01 12:00:00 UTC
    EXPECT_EQ(FormatIsoDateTime(noonUtc, "Z"), "2018-07-01T14:00:00Z");
}

}  // namespace
}  // namespace quorlin
