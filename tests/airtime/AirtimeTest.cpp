#include "airtime/Airtime.h"
#include "airtime/AirtimeReport.h"
#include "airtime/TableText.h"

#include "schedule/ScheduleDocumentReader.h"
#include "support/GoldenSchedule.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace quorlin {
namespace {

using test::ReadFile;

ScheduleDocument GoldenSchedule()
{
    ScheduleReadResult read = ScheduleDocumentReader::Read(ReadFile(test::kGoldenSchedulePath));
    // Not an ASSERT, which gtest allows only in functions returning void; after a failed read the
    // caller still gets the document.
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
    // The fullest avails hold 30 + 20 = 50 s and the c.ts ones just 45 s, so 50 is taken for all
    // 24: 24 x 50 = 1200.
    EXPECT_EQ(airtime.Days()[0].spotBudget, 50);
    EXPECT_EQ(airtime.BudgetSeconds(), 1200);
}

TEST(AirtimeTest, TheTableAsCsvAndAsText)
{
    Airtime airtime;
    // No avail plays this ad, so it gets rows of zeros. Its '=' is not the first character, so the
    // CSV leaves the name unchanged.
    airtime.DeclareAd("never=fits.ts");
    airtime.AddDay(GoldenSchedule(), 60);
    const AirtimeReport report(airtime);
    // The share is one of plays, not of seconds: a.ts has 16 of 40, so 40.0, where 480 of 1,160 s
    // would give 41.4. Fill is 1160 / 1440 = 80.6 %.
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
    // Rows count from 0 without the header: four ads take 0 to 3, the day's "all ads" is 4, and 5
    // is the total of a.ts.
    EXPECT_TRUE(report.IsSummary(4));
    EXPECT_FALSE(report.IsSummary(5));
}

// Both programs run under the user's locale (Qt sets it from the environment): a German one must
// not turn 80.6 into "80,6", which the CSV then quotes and a spreadsheet reads as text.
TEST(AirtimeTest, PercentagesHaveADecimalPointInALocaleOfDecimalCommas)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A locale of decimal commas, where the C library formats with one (not every C library of
    // every platform does).
    const auto writesCommas = [] {
        char check[16];
        std::snprintf(check, sizeof check, "%.1f", 80.6);
        return std::string(check) == "80,6";
    };
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252", "German"}) {
        if (std::setlocale(LC_NUMERIC, name) && writesCommas()) {
            comma = name;
            break;
        }
    }
    if (!comma) {
        std::setlocale(LC_NUMERIC, before.c_str());
        GTEST_SKIP() << "no locale of decimal commas on this machine";
    }
    Airtime airtime;
    airtime.AddDay(GoldenSchedule(), 60);
    const AirtimeReport report(airtime);
    const std::string csv = report.Csv();
    const std::string text = report.Text();
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_NE(csv.find("2017-12-05,0295,all ads,40,1160,100.0,24,1440,80.6\r\n"), std::string::npos) << csv;
    EXPECT_NE(text.find("100.0      24    1440    80.6\n"), std::string::npos) << text;
}

// A share is written the same in the window and on the command line: one decimal, with a point
// (the locale's part is the test above); without a whole there is none.
TEST(PercentTextTest, OneDecimalAndNothingWithoutAWhole)
{
    const struct {
        std::int64_t part;
        std::int64_t whole;
        const char* text;
    } cases[] = {
        {3, 8, "37.5"},  // exact
        {1, 3, "33.3"},  // rounded down
        {2, 3, "66.7"},  // rounded up
        {45, 45, "100.0"},  // full, still with its decimal
        {0, 60, "0.0"},  // nothing filled is a share all the same
        {90, 60, "150.0"},  // more than the whole
        {123456, 100, "123456.0"},  // no separator between the thousands
        {5, 0, ""},  // no whole
        {5, -60, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentText(c.part, c.whole), c.text) << c.part << " of " << c.whole;
}

// No day is added, so the zone cell stays empty. A comma or quote puts the cell in quotes with
// inner quotes doubled; a leading '=' gets an apostrophe before it.
TEST(AirtimeTest, CsvQuotesWhatItMustAndDisarmsFormulas)
{
    Airtime airtime;
    airtime.DeclareAd("a,\"b\".ts");
    airtime.DeclareAd("=HYPERLINK(1).ts");
    const std::string csv = AirtimeReport(airtime).Csv();
    EXPECT_NE(csv.find("total,,\"a,\"\"b\"\".ts\",0,0,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("total,,'=HYPERLINK(1).ts,0,0,"), std::string::npos) << csv;
}

// A spreadsheet runs a cell that starts with any of = + - @ (or a TAB, CR or LF before one): each
// such text cell gets an apostrophe in front, and no other does.
TEST(AirtimeTest, EveryTextCellThatStartsLikeAFormulaStaysText)
{
    struct Case {
        const char* ad;
        const char* cell;
    } const cases[] = {
        {"=SUM(A1).ts", "'=SUM(A1).ts"},
        {"+SUM(A1).ts", "'+SUM(A1).ts"},
        {"-2+3.ts", "'-2+3.ts"},
        {"@SUM(A1).ts", "'@SUM(A1).ts"},
        // A control character keeps the cell quoted as well.
        {"\t=1.ts", "\"'\t=1.ts\""},
        {"\r=1.ts", "\"'\r=1.ts\""},
        {"\n=1.ts", "\"'\n=1.ts\""},
        // Only the first character counts.
        {"a-b.ts", "a-b.ts"},
        {"x=1+2.ts", "x=1+2.ts"},
        {" =1.ts", " =1.ts"},
    };
    for (const Case& c : cases) {
        Airtime airtime;
        airtime.DeclareAd(c.ad);
        const std::string csv = AirtimeReport(airtime).Csv();
        EXPECT_NE(csv.find(std::string("\r\ntotal,,") + c.cell + ",0,0,"), std::string::npos) << c.ad << "\n"
                                                                                              << csv;
    }
}

// The golden day with every ad renamed and another date.
ScheduleDocument GoldenDayOf(const std::string& ad, const std::string& zone, int day)
{
    std::string bytes = ReadFile(test::kGoldenSchedulePath);
    // The search resumes behind the inserted name, so a name holding the searched text cannot loop
    // forever. Later passes do scan it, so the new name must not contain "b.ts" or "c.ts".
    for (const std::string from : {"a.ts", "b.ts", "c.ts"}) {
        for (std::size_t at = bytes.find(from); at != std::string::npos;
             at = bytes.find(from, at + ad.size()))
            bytes.replace(at, from.size(), ad);
    }
    // The day must be a single digit to keep the date at eight characters. Ad and zone go into the
    // XML source, so callers write special characters as references.
    bytes.replace(bytes.find("20171205"), 8, "2017120" + std::to_string(day));
    bytes.replace(bytes.find("\"0295\""), 6, "\"" + zone + "\"");
    ScheduleReadResult read = ScheduleDocumentReader::Read(bytes);
    EXPECT_TRUE(read.ok) << read.error;
    return read.document;
}

// Each day plays one ad of its own: its rows are that ad and all ads, not a row for every ad the
// other days played.
TEST(AirtimeTest, ADayHasRowsOnlyForTheAdsThatPlayOnIt)
{
    Airtime airtime;
    for (int day = 5; day <= 7; ++day)
        airtime.AddDay(GoldenDayOf("day" + std::to_string(day) + ".ts", "0295", day), 60);
    ASSERT_EQ(airtime.Days().size(), 3u);
    for (int day = 5; day <= 7; ++day) {
        const auto& ads = airtime.Days()[static_cast<std::size_t>(day - 5)].ads;
        ASSERT_EQ(ads.size(), 1u);
        EXPECT_EQ(ads.begin()->first, "day" + std::to_string(day) + ".ts");
        EXPECT_EQ(ads.begin()->second, (AirtimeCount{40, 1160}));
    }
    EXPECT_EQ(airtime.AdTotals().size(), 3u);
    // Two rows for each of three days, three ad totals and one overall total make 10.
    EXPECT_EQ(AirtimeReport(airtime).Rows().size(), 3 * 2 + 3 + 1u);
}

// Names and zones come from the files: on a terminal a row stays one line and shows what it holds;
// in a spreadsheet every text cell stays text and a control character stays inside its cell.
TEST(AirtimeTest, TheTableShowsWhatAFileHoldsAndRunsNothing)
{
    Airtime airtime;
    // A tab or line feed written as a character reference survives XML attribute parsing, where a
    // raw one would become a space.
    airtime.AddDay(
        GoldenDayOf("a&#9;b&#10;2017-12-05  0295  forged&#x9b;2J.ts", "=HYPERLINK(&quot;x&quot;)", 5), 60);
    const AirtimeReport report(airtime);
    const std::string text = report.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              static_cast<std::ptrdiff_t>(report.Rows().size() + 1))
        << text;
    EXPECT_NE(text.find("a\\tb\\n2017-12-05  0295  forged\\u009b2J.ts"), std::string::npos) << text;
    EXPECT_NE(text.find("=HYPERLINK(\"x\")"), std::string::npos) << text;

    const std::string csv = report.Csv();
    // The literal is split after \x9B because the following 2 is a hex digit and would be read
    // into the escape.
    EXPECT_EQ(csv,
              "date,zone,ad,plays,seconds,share %,avails,budget,fill %\r\n"
              "2017-12-05,\"'=HYPERLINK(\"\"x\"\")\",\"a\tb\n2017-12-05  0295  forged\xC2\x9B"
              "2J.ts\",40,1160,100.0,,,\r\n"
              "2017-12-05,\"'=HYPERLINK(\"\"x\"\")\",all ads,40,1160,100.0,24,1440,80.6\r\n"
              "total,\"'=HYPERLINK(\"\"x\"\")\",\"a\tb\n2017-12-05  0295  forged\xC2\x9B"
              "2J.ts\",40,1160,100.0,,,\r\n"
              "total,\"'=HYPERLINK(\"\"x\"\")\",all ads,40,1160,100.0,24,1440,80.6\r\n");
}

}  // namespace
}  // namespace quorlin
