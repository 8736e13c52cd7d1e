#include "airtime/Inventory.h"
#include "airtime/InventoryReport.h"

#include "airtime/RunPreview.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentReader.h"
#include "support/GoldenSchedule.h"
#include "support/PreviewRequest.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

ScheduleDocument GoldenSchedule()
{
    ScheduleReadResult read = ScheduleDocumentReader::Read(test::ReadFile(test::kGoldenSchedulePath));
    EXPECT_TRUE(read.ok);
    return read.document;
}

// The golden schedule's 24 avails, one an hour from 06:00, repeat a.ts 30 s + b.ts 20 s, b.ts +
// a.ts, c.ts 45 s: 50, 50 and 45 of the 60 s budget, worked out by hand.
TEST(InventoryTest, TheGoldenDayHourByHourAsCsvAndAsText)
{
    Inventory inventory;
    inventory.AddDay(GoldenSchedule(), 60);
    std::string expected = "date,hour,avails,offered,filled,unfilled\r\n";
    for (int i = 0; i < 24; ++i) {
        const int filled = i % 3 == 2 ? 45 : 50;
        expected += "2017-12-05," + std::to_string((6 + i) % 24) + ",1,60," + std::to_string(filled) + "," +
            std::to_string(60 - filled) + "\r\n";
    }
    const InventoryReport report(inventory);
    EXPECT_EQ(report.Csv(), expected);
    const std::string text = report.Text();
    EXPECT_TRUE(text.starts_with("date        hour  avails  offered  filled  unfilled\n"
                                 "2017-12-05     6       1       60      50        10\n"))
        << text;
    EXPECT_TRUE(text.ends_with("2017-12-05     5       1       60      45        15\n")) << text;

    // A day whose budget nothing tells leaves offered and unfilled blank rather than made up.
    Inventory unknown;
    unknown.AddDay(GoldenSchedule(), std::nullopt);
    EXPECT_EQ(InventoryReport(unknown).Rows().front(),
              (std::vector<std::string>{"2017-12-05", "6", "1", "", "50", ""}));
}

// On the day the clock goes back, 02:00 to 03:00 comes twice: one row holds the avails of both.
// A day from 02:00 (day offset 2) at a 30-minute period, in Berlin.
TEST(InventoryTest, TheHourAClockShowsTwiceIsOneRow)
{
    test::TimeZoneScope zone("Europe/Berlin");
    GenerationRequest request =
        test::PreviewRequest("1800", {2018, 10, 28}, {2018, 10, 28}, 15, {{"a.ts", 30}}, "30");
    const DayOffsetTimes times = TimesForDayOffset(2);
    request.dayOffset = 2;
    request.fromTime = times.from;
    request.toTime = times.to;
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages, PreviewParts::Inventory());
    ASSERT_TRUE(preview.accepted);
    ASSERT_EQ(preview.inventory.Days().size(), 1u);
    const std::vector<InventoryHour>& hours = preview.inventory.Days()[0].hours;
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours.front(), (InventoryHour{2, 4, 120}));  // 02:00 and 02:30, twice
    EXPECT_EQ(hours[1], (InventoryHour{3, 2, 60}));
    EXPECT_EQ(hours.back(), (InventoryHour{1, 2, 60}));
    EXPECT_EQ(InventoryReport(preview.inventory).Rows().front(),
              (std::vector<std::string>{"2018-10-28", "2", "4", "120", "120", "0"}));
}

}  // namespace
}  // namespace quorlin
