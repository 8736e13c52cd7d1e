#include "airtime/RunPreview.h"

#include "airtime/Airtime.h"
#include "airtime/AirtimeCounter.h"
#include "airtime/AirtimeReport.h"
#include "airtime/Inventory.h"
#include "campaign/CampaignRulesFile.h"
#include "common/ControlId.h"
#include "schedule/AvailInstantReader.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/LocalClockInstants.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleValueText.h"
#include "schedulecheck/ScheduleChecker.h"
#include "support/FakeGenerationHost.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace quorlin {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TimeZoneScope;

// The run computed in memory against the files Generate writes.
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
    ASSERT_TRUE(preview.pictures);
    EXPECT_EQ(preview.pictures->DayCount(), 5);

    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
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

// The preview of a run with campaign rules draws on the same fill as the files.
TEST_F(RunPreviewTest, WithCampaignRulesEqualsTheAirtimeReadBackToo)
{
    request.rules =
        AdListRules(CampaignRulesFile("a.ts\thours=06:00-12:00\tgroup=x\nb.ts\tgroup=X\tdays=Sat-Mon\n"
                                      "c.ts\tmax=7\nd.ts\tto=2018-10-28\n")
                        .Rules());
    ASSERT_FALSE(request.rules.Empty());
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    ASSERT_TRUE(preview.accepted);

    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});
    Airtime fromFiles;
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    for (const std::string& path : host.written) {
        const auto document = checker.CheckFile(path, report);
        ASSERT_TRUE(document);
        fromFiles.AddDay(*document, 75);
    }
    EXPECT_TRUE(report.Empty());
    EXPECT_EQ(AirtimeReport(preview.airtime).Csv(), AirtimeReport(fromFiles).Csv());
    EXPECT_EQ(preview.airtime, fromFiles);
    // The rules took effect: c.ts plays at most 7 times a day.
    for (const DayAirtime& day : fromFiles.Days())
        EXPECT_LE(day.ads.at("c.ts").plays, 7);
}

// The decisions a run is told as it makes them, by the preview and by Generate itself, give the
// airtime read back from the files Generate writes, also where the files hold a name other than
// the list's (what XML cannot carry is replaced) and where the seconds are odd (0 s, negative).
TEST_F(RunPreviewTest, TheDecisionsToldGiveTheAirtimeOfTheFilesWrittenWhateverTheNames)
{
    struct Case {
        const char* name;
        std::vector<AdEntry> ads;
        const char* rules;
    };
    const Case cases[] = {
        {"names a reader gets back otherwise",
         {{"a&b<\"c\".ts", 30}, {"bad\xff\xfe.ts", 20}, {"tab\there.ts", 25}, {"a&b<\"c\".ts", 15}},
         ""},
        {"odd seconds", {{"zero.ts", 0}, {"minus.ts", -5}, {"long.ts", 70}, {"x.ts", 40}}, ""},
        {"campaign rules",
         {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}, {"d.ts", 15}, {"e\xff.ts", 10}},
         "a.ts\thours=06:00-12:00\tgroup=x\nb.ts\tgroup=X\tdays=Sat-Mon\nc.ts\tmax=7\nd.ts\tto=2018-10-28\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        request.ads = c.ads;
        request.rules = AdListRules(CampaignRulesFile(c.rules).Rules());
        request.firstPath =
            BuildScheduleFileName(dir / "x.sch", request.firstDate, request.zoneId, "VORN", 1);

        test::RecordingMessages messages;
        const RunPreviewResult preview = PreviewRun(request, messages);
        ASSERT_TRUE(preview.accepted);

        Airtime told;
        AirtimeCounter counter(told);
        ScheduleSettings settings;
        test::FakeGenerationHost host(request.firstPath);
        GenerateSchedules(request, settings, host, FileSystem::Local(), &counter);
        ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});

        Airtime fromFiles;
        Inventory inventoryFromFiles;
        ScheduleChecker checker(FileSystem::Local());
        ScheduleCheckReport report;
        for (const std::string& path : host.written) {
            const auto document = checker.CheckFile(path, report);
            ASSERT_TRUE(document);
            fromFiles.AddDay(*document, 75);
            inventoryFromFiles.AddDay(*document, 75);
        }
        ASSERT_EQ(fromFiles.Days().size(), 5u);
        EXPECT_EQ(told, fromFiles);
        EXPECT_EQ(preview.airtime, fromFiles);
        EXPECT_EQ(preview.inventory, inventoryFromFiles);
        EXPECT_TRUE(preview.unplayed.empty());
    }
}

// Every day's picture, planned again on its own and in any order, holds the avails and spots of
// the document Generate writes for that day, as a reader of it finds them: across the end of
// summer time, with orders (daily and total) placed before the rotation and other rules.
TEST_F(RunPreviewTest, EveryDaysPictureHoldsWhatGenerateWritesForThatDay)
{
    // e\xff.ts reads back with U+FFFD in place of its byte.
    request.ads = {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}, {"d.ts", 15}, {"e\xff.ts", 10}};
    request.rules = AdListRules(
        CampaignRulesFile("a.ts\tdaily=9\thours=06:00-18:00\nb.ts\ttotal=40\tfrom=2018-10-25\tto=2018-10-29\n"
                          "c.ts\tmax=7\tgroup=x\nd.ts\tgroup=X\tdays=Sat-Mon\n")
            .Rules());
    ASSERT_FALSE(request.rules.Empty());
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    ASSERT_TRUE(preview.accepted);
    ASSERT_TRUE(preview.pictures);
    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    ASSERT_EQ(host.written.size(), 5u);

    for (const std::int64_t day : {4, 0, 2, 1, 3, 2}) {
        SCOPED_TRACE(day);
        const ScheduleReadResult read =
            ScheduleDocumentReader::Read(ReadFile(host.written[static_cast<std::size_t>(day)]));
        ASSERT_TRUE(read.ok);
        const ScheduleDocument& document = read.document;
        const DayPicture picture = preview.pictures->Picture(day);
        EXPECT_EQ(DateText(picture.date), DateText(preview.pictures->DateOf(day)));
        EXPECT_EQ(document.root.Value("broadcastDate"), DateText(picture.date).erase(7, 1).erase(4, 1));
        const std::vector<Instant> begins = InstantsOfClockText(document.root.Value("begDateTime"));
        ASSERT_FALSE(begins.empty());
        AvailInstantReader reader(begins.front());
        std::size_t at = 0;
        std::size_t ordered = 0;
        document.ForEachAvail([&](const ScheduleWindow& window, const ScheduleAvail& avail) {
            ASSERT_LT(at, picture.avails.size());
            const DayPicture::Avail& drawn = picture.avails[at++];
            const AvailInstantReader::Reading start = reader.Next(window, avail);
            ASSERT_EQ(start.outcome, AvailInstantReader::Outcome::Read);
            EXPECT_EQ(drawn.offset, start.start - begins.front());
            EXPECT_EQ(TimeText(drawn.time), avail.node.Value("availStart").substr(11, 8));
            const std::span<const DayPicture::Spot> spots = picture.SpotsOf(drawn);
            ASSERT_EQ(spots.size(), avail.spots.size());
            for (std::size_t i = 0; i < spots.size(); ++i) {
                EXPECT_EQ(picture.ads[spots[i].ad], avail.spots[i].node.Value("spotId"));
                EXPECT_EQ(spots[i].seconds, ParseAdIdSeconds(avail.spots[i].node.Value("adId")));
                ordered += picture.ads[spots[i].ad] == "a.ts" ? 1 : 0;
            }
        });
        EXPECT_EQ(at, picture.avails.size());
        EXPECT_EQ(ordered, 9u);  // a.ts's daily order, met every day
    }
}

// Asked to stop once the first day is counted, the preview counts no further day, says nothing
// and is not taken for a run that went through.
TEST_F(RunPreviewTest, AStopBetweenDaysEndsThePreviewSilently)
{
    class StopAfterFirstDay final : public ProgressObserver {
    public:
        void ShowProgress(double fraction) override { fractions.push_back(fraction); }
        bool StopRequested() override { return !fractions.empty() && fractions.back() > 0; }
        std::vector<double> fractions;
    };
    StopAfterFirstDay progress;
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages, progress, PreviewParts::Airtime());
    EXPECT_TRUE(preview.stopped);
    EXPECT_FALSE(preview.accepted);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(progress.fractions, std::vector<double>{0.2});  // one day of five
}

TEST_F(RunPreviewTest, ARefusedRequestSaysWhyAndWhereAndMakesNoDay)
{
    struct Case {
        const char* spot;
        const char* message;
    };
    for (const Case& c : {Case{"9", "Spot duration must be > 10 seconds !!!"},
                          // A second more than the period of 1800 s: each avail's spots would run
                          // into the next avail.
                          Case{"1801", "Spot duration must be <= period !!!"}}) {
        request.spotBudgetText = c.spot;
        test::RecordingMessages messages;
        const RunPreviewResult preview = PreviewRun(request, messages);
        EXPECT_FALSE(preview.accepted) << c.spot;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(preview.refusedField, kSpotEdit) << c.spot;
        EXPECT_EQ(preview.days, 0) << c.spot;
        EXPECT_FALSE(preview.pictures) << c.spot;
    }
}

// The airtime is the table a report of the files would give: an ad that never fits has no row
// there, and is named among the ads that never play instead.
TEST_F(RunPreviewTest, AnAdThatNeverFitsHasNoRowAndIsNamed)
{
    request.ads.push_back({"long.ts", 90});
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    EXPECT_FALSE(preview.airtime.AdTotals().contains("long.ts"));
    EXPECT_FALSE(preview.airtime.Days()[0].ads.contains("long.ts"));
    ASSERT_EQ(preview.unplayed.size(), 1u);
    EXPECT_EQ(preview.unplayed[0].name, "long.ts");
}

// A run whose last date comes before its first has no day: nothing plays, and no ad is singled
// out as never playing for it.
TEST_F(RunPreviewTest, ARunOfNoDayNamesNoAdThatNeverPlays)
{
    request.lastDate = AddDays(request.firstDate, -1);
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    ASSERT_TRUE(preview.accepted);
    EXPECT_EQ(preview.days, 0);
    EXPECT_TRUE(preview.unplayed.empty());
    EXPECT_TRUE(preview.notices.empty());
}

// With orders the preview names every shortfall among its notices, and its airtime, plays ordered
// included, is the one read back from the files Generate writes with the same rules: the dry run's
// table is report --rules'.
TEST_F(RunPreviewTest, WithOrdersNamesTheShortfallsAndEqualsTheAirtimeReadBackWithTheRules)
{
    const CampaignRulesFile file("a.ts\tdaily=60\nb.ts\ttotal=7\tfrom=2018-10-27\tto=2018-10-29\n");
    ASSERT_FALSE(file.Error());
    request.rules = AdListRules(file.Rules());
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(request, messages);
    ASSERT_TRUE(preview.accepted);
    // a.ts may take every avail but one order of 60 a day cannot be met: 48 half-hours a day, 50 on
    // the day the clock goes back (the broadcast day of 28 October from 02:00, which shows the hour
    // from 02:00 twice: 25 hours).
    std::vector<Notice> shortfalls;
    std::copy_if(preview.notices.begin(), preview.notices.end(), std::back_inserter(shortfalls),
                 [](const Notice& notice) { return notice.kind == NoticeKind::Shortfall; });
    ASSERT_EQ(shortfalls.size(), 5u);
    EXPECT_EQ(shortfalls[0].text,
              "'a.ts' on 2018-10-26: 48 of the 60 plays ordered were placed; its flight, "
              "weekdays and hours allow only 48 avails that day.");
    EXPECT_NE(shortfalls[2].text.find("'a.ts' on 2018-10-28: 50 of the 60"), std::string::npos)
        << shortfalls[2].text;

    ScheduleSettings settings;
    test::FakeGenerationHost host(request.firstPath);
    GenerateSchedules(request, settings, host, FileSystem::Local());
    ASSERT_EQ(host.messages.Texts(), std::vector<std::string>{"All done !!!"});
    Airtime fromFiles;
    ScheduleChecker checker(FileSystem::Local());
    ScheduleCheckReport report;
    for (const std::string& path : host.written) {
        const auto document = checker.CheckFile(path, report);
        ASSERT_TRUE(document);
        fromFiles.AddDay(*document, 75, &file.Rules());
    }
    EXPECT_EQ(preview.airtime, fromFiles);
    EXPECT_EQ(fromFiles.OrderedTotals().at("b.ts"), 7);
    EXPECT_EQ(fromFiles.AdTotals().at("b.ts").plays, 7);
}

}  // namespace
}  // namespace quorlin
