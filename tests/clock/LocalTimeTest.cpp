#include "clock/LocalTime.h"
#include "schedule/TimeFormat.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorlin {
namespace {

using test::TimeZoneScope;

struct StandardOffsetCase {
    const char* zone;
    std::int32_t offset;  // the zone's standard time, as Windows names it, in seconds east of UTC
};

void PrintTo(const StandardOffsetCase& c, std::ostream* os)
{
    *os << c.zone;
}

class LocalStandardOffsetTest : public testing::TestWithParam<StandardOffsetCase> {};

TEST_P(LocalStandardOffsetTest, IsTheOffsetOutsideSummerTimeWhicheverSeasonTheRulesCallStandard)
{
    const TimeZoneScope zone(GetParam().zone);
    EXPECT_EQ(LocalStandardOffset(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalStandardOffsetTest,
                         testing::Values(
                             // Dublin's rules call summer (+01:00) standard and winter the exception; its
                             // standard time is GMT all the same.
                             StandardOffsetCase{"Europe/Dublin", 0}, StandardOffsetCase{"Europe/London", 0},
                             StandardOffsetCase{"Europe/Berlin", 3600},
                             StandardOffsetCase{"America/St_Johns", -12600},
                             StandardOffsetCase{"America/New_York", -18000},
                             // Southern summers fall around January.
                             StandardOffsetCase{"Australia/Sydney", 36000},
                             StandardOffsetCase{"Australia/Lord_Howe", 37800},
                             StandardOffsetCase{"America/Santiago", -14400},
                             StandardOffsetCase{"Asia/Kathmandu", 20700}, StandardOffsetCase{"UTC", 0}));

// A local time that a change to summer time skips is taken after the change (02:30 on the Berlin
// spring day is 03:30 summer time). On Windows one that a change back repeats is taken the first
// time, so that a day starting then loses no hour; glibc's mktime takes either, depending on the
// conversions before. Instants worked out by
// hand from the rules: Berlin changes at 01:00 UTC, New York at 07:00 UTC in spring and 06:00 UTC
// in autumn.
struct ChangeDayCase {
    const char* zone;
    CalendarDate date;
    TimeOfDay time;
    Instant instant;
};

void PrintTo(const ChangeDayCase& c, std::ostream* os)
{
    *os << c.zone << " " << c.date.month << "/" << c.date.day;
}

class ChangeDayInstantTest : public testing::TestWithParam<ChangeDayCase> {};

TEST_P(ChangeDayInstantTest, TakesTheLaterInstant)
{
    TimeZoneScope zone(GetParam().zone);
    EXPECT_EQ(ToInstant(GetParam().date, GetParam().time), GetParam().instant);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangeDayInstantTest,
    testing::Values(ChangeDayCase{"Europe/Berlin", {2018, 3, 25}, {1, 59, 59}, 1521939599},
                    ChangeDayCase{"Europe/Berlin", {2018, 3, 25}, {2, 30, 0}, 1521941400},
                    ChangeDayCase{"Europe/Berlin", {2018, 3, 25}, {3, 0, 0}, 1521939600},
                    ChangeDayCase{"Europe/Berlin", {2018, 10, 28}, {3, 0, 0}, 1540692000},
                    ChangeDayCase{"America/New_York", {2018, 3, 11}, {2, 30, 0}, 1520753400}
#ifdef _WIN32
                    ,
                    ChangeDayCase{"Europe/Berlin", {2018, 10, 28}, {2, 30, 0}, 1540686600},
                    ChangeDayCase{"America/New_York", {2018, 11, 4}, {1, 30, 0}, 1541309400}
#endif
                    ));

#ifdef _WIN32
// The Windows C runtime reads TZ itself and knows no summer-time rules for zone names; local time
// must follow the Windows zone whatever TZ says.
TEST(WindowsLocalTimeTest, IgnoresTheTzVariable)
{
    TimeZoneScope berlin("Europe/Berlin");
    _putenv_s("TZ", "Europe/Berlin");
    _tzset();
    const Instant noonUtc = 1530446400;  // 2018-07-01 12:00:00 UTC
    EXPECT_EQ(FormatIsoDateTime(noonUtc, "Z"), "2018-07-01T14:00:00Z");
    EXPECT_EQ(ToInstant({2018, 3, 25}, {2, 0, 0}), 1521939600);  // 03:00 summer time, not a 02:00
    _putenv_s("TZ", "");
    _tzset();
}
#endif

TEST(CalendarTest, DayCountsRoundTrip)
{
    EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(DaysFromCivil({2000, 3, 1}), 11017);
    for (std::int64_t day = -800000; day < 800000; day += 997)
        EXPECT_EQ(DaysFromCivil(CivilFromDays(day)), day);
    EXPECT_EQ(AddDays({2016, 2, 28}, 1), (CalendarDate{2016, 2, 29}));
    EXPECT_EQ(AddDays({2017, 12, 31}, 1), (CalendarDate{2018, 1, 1}));
}

// The cache must give what the C library gives, also in the hours around a change of offset.
class LocalTimeCacheTest : public testing::TestWithParam<const char*> {};

TEST_P(LocalTimeCacheTest, AgreesWithTheLibraryAcrossOffsetChanges)
{
    TimeZoneScope zone(GetParam());
    for (const int year : {2017, 2018}) {
        LocalTimeCache cache;
        const Instant from = ToInstant({year, 1, 1}, {0, 0, 0});
        const Instant until = ToInstant({year + 1, 1, 1}, {0, 0, 0});
        for (Instant t = from; t < until; t += 599)
            ASSERT_EQ(cache.Convert(t), ToLocalDateTime(t)) << GetParam() << " at " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeCacheTest,
                         testing::Values("Europe/Berlin", "America/St_Johns", "Australia/Lord_Howe", "UTC"));

}  // namespace
}  // namespace quorlin
