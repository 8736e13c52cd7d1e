#include "airtime/Airtime.h"
#include "airtime/AirtimeReport.h"
#include "airtime/RunPreview.h"

#include "common/ControlId.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedulecheck/ScheduleChecker.h"
#include "support/FakeGenerationHost.h"
#include "support/GoldenSchedule.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TimeZoneScope;

ScheduleDocument GoldenSchedule()
{
    ScheduleReadResult read = ScheduleDocumentReader::Read(ReadFile(test::kGoldenSchedulePath));
    EXPECT_TRUE(read.ok);
    return read.document;
}

// The golden schedule's 24 avails repeat a pattern of three: a.ts 30 s + b.ts 20 s, b.ts + a.ts,
// c.ts 45 s. So a.ts and b.ts play 16 times, c.ts 8 times; 1,160 of 1,440 budget seconds.
TEST(AirtimeTest, CountsTheGoldenScheduleByHand)
{
    Airtime airtime;
    airtime.AddDay(GoldenSchedule(), 60);
    ASSERT_EQ(airtime.Days().size(), 1u);
    const DayAirtime& day = airtime.Days()[0];
    EXPECT_EQ(day.date, (CalendarDate{2017, 12, 5}));
    EXPECT_EQ(day.zone, "0295");
    EXPECT_EQ(day.avails, 24);
    EXPECT_EQ(day.ads.at("a.ts"), (AirtimeCount{16, 480}));
    EXPECT_EQ(day.ads.at("b.ts"), (AirtimeCount{16, 320}));
    EXPECT_EQ(day.ads.at("c.ts"), (AirtimeCount{8, 360}));
    EXPECT_EQ(airtime.Total(), (AirtimeCount{40, 1160}));
    EXPECT_EQ(airtime.BudgetSeconds(), 1440);
}

TEST(AirtimeTest, InfersTheBudgetFromTheFullestAgreeingAvail)
{
    Airtime airtime;
    airtime.AddDay(GoldenSchedule(), std::nullopt);
    EXPECT_EQ(airtime.Days()[0].spotBudget, 50);
    EXPECT_EQ(airtime.BudgetSeconds(), 1200);
}

TEST(AirtimeTest, TheTableAsCsvAndAsText)
{
    Airtime airtime;
    airtime.DeclareAd("never=fits.ts");
    airtime.AddDay(GoldenSchedule(), 60);
    const AirtimeReport report(airtime);
    EXPECT_EQ(report.Csv(),
              "date,zone,ad,plays,seconds,share %,avails,budget,fill %\r\n"
              "2017-12-05,0295,a.ts,16,480,40.0,,,\r\n"
              "2017-12-05,0295,b.ts,16,320,40.0,,,\r\n"
              "2017-12-05,0295,c.ts,8,360,20.0,,,\r\n"
              "2017-12-05,0295,never=fits.ts,0,0,0.0,,,\r\n"
              "2017-12-05,0295,all ads,40,1160,100.0,24,1440,80.6\r\n"
              "total,0295,a.ts,16,480,40.0,,,\r\n"
              "total,0295,b.ts,16,320,40.0,,,\r\n"
              "total,0295,c.ts,8,360,20.0,,,\r\n"
              "total,0295,never=fits.ts,0,0,0.0,,,\r\n"
              "total,0295,all ads,40,1160,100.0,24,1440,80.6\r\n");
    const std::string text = report.Text();
    EXPECT_NE(text.find("date        zone  ad             plays  seconds  share %  avails  budget  fill %\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2017-12-05  0295  all ads           40     1160    100.0      24    1440    80.6\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(report.IsSummary(4));
    EXPECT_FALSE(report.IsSummary(5));
}

TEST(AirtimeTest, CsvQuotesWhatItMustAndDisarmsFormulas)
{
    Airtime airtime;
    airtime.DeclareAd("a,\"b\".ts");
    airtime.DeclareAd("=HYPERLINK(1).ts");
    const std::string csv = AirtimeReport(airtime).Csv();
    EXPECT_NE(csv.find("total,,\"a,\"\"b\"\".ts\",0,0,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("total,,'=HYPERLINK(1).ts,0,0,"), std::string::npos) << csv;
}

// --- The run in memory against the files Generate writes -----------------------------------

class RunPreviewTest : public testing::Test {
protected:
    RunPreviewTest()
    {
        request.zoneId = "0295";
        request.periodText = "1800";
        request.spotBudgetText = "75";
        request.firstDate = {2018, 10, 26};
        request.lastDate = {2018, 10, 30};  // across the end of summer time
        const DayOffsetTimes times = TimesForDayOffset(2);
        request.fromTime = times.from;
        request.toTime = times.to;
        request.dayOffset = 2;
        request.zoneIndex = 15;
        request.ads = {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}, {"d.ts", 15}};
        request.startIndex = 2;
        request.firstPath =
            BuildScheduleFileName(m_dir / "x.sch", request.firstDate, request.zoneId, "VORN", 1);
    }

    TimeZoneScope m_zone{"Europe/Berlin"};
    TempDir m_dir;
    GenerationRequest request;
};

TEST_F(RunPreviewTest, EqualsTheAirtimeReadBackFromTheFilesGenerateWrites)
{
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    EXPECT_TRUE(preview.accepted);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_TRUE(test::ListNames(m_dir.Path()).empty());  // nothing written
    EXPECT_EQ(preview.days, 5);
    ASSERT_TRUE(preview.firstDay);
    EXPECT_EQ(preview.firstDay->root.Value("broadcastDate"), "20181026");

    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath, request.zoneId, 1);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});

    Airtime fromFiles;
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    for (const std::string& name : test::ListNames(m_dir.Path())) {
        if (name.ends_with(".sch")) {
            const auto document = checker.CheckFile(m_dir / name, report);
            ASSERT_TRUE(document);
            fromFiles.AddDay(*document, 75);
        }
    }
    EXPECT_TRUE(report.Empty());
    EXPECT_EQ(preview.airtime, fromFiles);
    // The day that repeats an hour holds two more half-hour avails.
    ASSERT_EQ(fromFiles.Days().size(), 5u);
    EXPECT_EQ(fromFiles.Days()[1].avails, 48);
    EXPECT_EQ(fromFiles.Days()[2].avails, 50);
    EXPECT_EQ(AirtimeReport(preview.airtime).Csv(), AirtimeReport(fromFiles).Csv());
}

TEST_F(RunPreviewTest, ARefusedRequestSaysWhyAndWhereAndMakesNoDay)
{
    request.spotBudgetText = "9";
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    EXPECT_FALSE(preview.accepted);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Spot duration must be > 10 seconds !!!"});
    EXPECT_EQ(preview.refusedField, kSpotEdit);
    EXPECT_EQ(preview.days, 0);
    EXPECT_FALSE(preview.firstDay);
}

TEST_F(RunPreviewTest, AnAdThatNeverFitsKeepsItsRowOfZeros)
{
    request.ads.push_back({"long.ts", 90});
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    EXPECT_EQ(preview.airtime.AdTotals().at("long.ts"), (AirtimeCount{0, 0}));
    EXPECT_EQ(preview.airtime.Days()[0].ads.at("long.ts"), (AirtimeCount{0, 0}));
}

}  // namespace
}  // namespace quorlin
