// The generation run stopped on request, between days: every day is left a whole pair of schedule
// and companion or as it was, nothing further is written, and the message says how far it got.
#include "schedule/ScheduleGenerator.h"

#include "schedule/ScheduleFileName.h"
#include "support/FakeGenerationHost.h"
#include "support/Md5sum.h"
#include "support/ScheduleFolderNames.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::ReadFile;

struct StoppedCase {
    CalendarDate first;
    std::int64_t written;
    std::int64_t days;
    const char* message;
};

class StoppedMessageTest : public testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedMessageTest, NamesTheDaysWrittenAndTheFirstLeftAsItWas)
{
    const StoppedCase& c = GetParam();
    EXPECT_EQ(StoppedMessage(c.first, c.written, c.days), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoppedMessageTest,
    testing::Values(
        StoppedCase{{2027, 2, 15}, 0, 7, "Stopped before the first day: no schedule was written."},
        StoppedCase{{2027, 2, 15},
                    1,
                    7,
                    "Stopped after 1 of 7 days: the schedule of 2027-02-15 is written with its MD5 "
                    "file; the days from 2027-02-16 on are as they were."},
        // Across the end of a February that has 28 days.
        StoppedCase{{2027, 2, 27},
                    3,
                    7,
                    "Stopped after 3 of 7 days: the schedules of 2027-02-27 to 2027-03-01 are "
                    "written with their MD5 files; the days from 2027-03-02 on are as they were."}),
    [](const testing::TestParamInfo<StoppedCase>& info) {
        return "written_" + std::to_string(info.param.written);
    });

// A window whose Cancel is pressed once two days are on disk.
class CancellingHost : public test::FakeGenerationHost {
public:
    using FakeGenerationHost::FakeGenerationHost;
    bool StopRequested() override
    {
        ++asked;
        return written.size() >= 2;
    }
    int asked = 0;
};

TEST(GenerationStopTest, AStoppedRunLeavesWholePairsAndSaysHowFarItGot)
{
    const test::TimeZoneScope zone("Europe/Moscow");
    const test::TempDir dir;
    const auto path = [&](int day) {
        return BuildScheduleFileName(dir / "x.sch", {2018, 1, day}, "0295", "VORN", 1);
    };
    GenerationRequest request;
    request.zoneId = "0295";
    request.periodText = "10";  // about 5 MB a day, so that the writer has days in hand when asked
    request.spotBudgetText = "10";  // three spots an avail, as long as the period
    request.firstDate = {2018, 1, 1};
    request.lastDate = {2018, 1, 10};
    request.fromTime = {6, 0, 0};
    request.toTime = {5, 59, 59};
    request.zoneIndex = 17;
    request.dayOffset = 6;
    request.ads = {{"a.ts", 3}, {"b.ts", 3}, {"c.ts", 4}};
    request.firstPath = path(1);
    ScheduleSettings settings;
    CancellingHost host(request.firstPath);

    GenerateSchedules(request, settings, host, FileSystem::Local());

    const int written = static_cast<int>(host.written.size());
    ASSERT_GE(written, 2);
    ASSERT_LT(written, 10) << "the run did not stop";
    EXPECT_EQ(host.messages.Texts(),
              std::vector<std::string>{StoppedMessage(request.firstDate, written, 10)});
    // The days written are the first ones, each whole with its companion; nothing else is there,
    // not even a temporary file.
    std::vector<std::string> expected;
    for (int day = 1; day <= written; ++day) {
        const std::string schedule = path(day);
        const std::string companion = schedule.substr(0, schedule.size() - 4) + ".md5";
        EXPECT_EQ(ReadFile(companion), test::Md5sumOf(schedule)) << day;
        expected.push_back(std::filesystem::path(companion).filename().string());
        expected.push_back(std::filesystem::path(schedule).filename().string());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::ScheduleFolderNames(dir.Path()), expected);
    // The first-date field shows the first day not written, from which Generate would go on.
    EXPECT_EQ(host.shownDate, (CalendarDate{2018, 1, written + 1}));
    EXPECT_EQ(host.waitDepth, 0);
}

}  // namespace
}  // namespace quorlin
