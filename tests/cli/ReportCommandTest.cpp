#include "cli/CliProcess.h"
#include "support/Md5sum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quorlin {
namespace {

using test::CliResult;
using test::ReadFile;
using test::TempDir;

// quorlin-cli report and generate --dry-run, run as a user would, in Moscow time.
class ReportCommandTest : public testing::Test {
protected:
    ReportCommandTest()
    {
        // Each line is a name, a tab and the seconds. These numbers decide how ads fit a 60 s
        // avail: a.ts and b.ts make 50 s together, while c.ts at 45 s leaves no room for either.
        // Changing one changes the expected tables.
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            m_dir.Write(std::string("media/") + name, std::string(name) + " payload");
        m_dir.MakeFolder("schedule");
    }

    CliResult Run(const QStringList& arguments) const
    {
        return test::RunCli(QString::fromStdString(m_dir.Path().string()), arguments);
    }

    QString Dir(const std::string& name) const { return QString::fromStdString(m_dir / name); }

    // The golden schedule's run over two days.
    QStringList Generate() const
    {
        // A period of 3600 s gives 24 avails a day, and both end dates are included. The tests
        // never look for any.sch itself, only for the dated files in its folder.
        return {QStringLiteral("generate"),
                QStringLiteral("--zone-id"),
                QStringLiteral("0295"),
                QStringLiteral("--period"),
                QStringLiteral("3600"),
                QStringLiteral("--spot"),
                QStringLiteral("60"),
                QStringLiteral("--day-offset"),
                QStringLiteral("6"),
                QStringLiteral("--time-zone"),
                QStringLiteral("+03:00"),
                QStringLiteral("--first"),
                QStringLiteral("2017-12-05"),
                QStringLiteral("--last"),
                QStringLiteral("2017-12-06"),
                QStringLiteral("--schedule"),
                Dir("schedule/any.sch"),
                Dir("media/a.ts"),
                Dir("media/b.ts"),
                Dir("media/c.ts")};
    }
    // Day(5) gives schedule/20171205-0295-VORN-1.sch. The single zero is fixed, so only days 1 to
    // 9 make a valid date.
    QString Day(int day) const { return Dir("schedule/2017120" + std::to_string(day) + "-0295-VORN-1.sch"); }

    TempDir m_dir;
};

TEST_F(ReportCommandTest, ReportsTheAirtimeOfWrittenSchedulesAsCsv)
{
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    // Eight rounds of three avails give a.ts and b.ts 16 plays each and c.ts 8. Share counts
    // plays, not seconds: 16 of 40 is 40.0. Fill is 1160 of 24 * 50 = 1200 seconds, or 96.7.
    const CliResult result = Run({QStringLiteral("report"), QStringLiteral("--csv"), Day(5), Day(6)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // Worked out by hand: the 24 avails of a day repeat a.ts+b.ts, b.ts+a.ts, c.ts; without a
    // budget given, the fullest avails that the others agree with hold 50 s.
    EXPECT_EQ(result.out,
              "date,zone,ad,plays,seconds,share %,avails,budget,fill %\r\n"
              "2017-12-05,0295,a.ts,16,480,40.0,,,\r\n"
              "2017-12-05,0295,b.ts,16,320,40.0,,,\r\n"
              "2017-12-05,0295,c.ts,8,360,20.0,,,\r\n"
              "2017-12-05,0295,all ads,40,1160,100.0,24,1200,96.7\r\n"
              "2017-12-06,0295,a.ts,16,480,40.0,,,\r\n"
              "2017-12-06,0295,b.ts,16,320,40.0,,,\r\n"
              "2017-12-06,0295,c.ts,8,360,20.0,,,\r\n"
              "2017-12-06,0295,all ads,40,1160,100.0,24,1200,96.7\r\n"
              "total,0295,a.ts,32,960,40.0,,,\r\n"
              "total,0295,b.ts,32,640,40.0,,,\r\n"
              "total,0295,c.ts,16,720,20.0,,,\r\n"
              "total,0295,all ads,80,2320,100.0,48,2400,96.7\r\n");
}

TEST_F(ReportCommandTest, ADryRunWritesNothingAndPrintsWhatTheRunWouldAir)
{
    const CliResult dry = Run(Generate() << QStringLiteral("--dry-run"));
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.err, "");
    // Checked before the real run below, which fills this folder.
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
    EXPECT_EQ(test::ListNames(m_dir / "media"),
              (std::vector<std::string>{"a.ts", "b.ts", "c.ts", "media.duration"}));

    ASSERT_EQ(Run(Generate()).exitCode, 0);
    // The budget must equal the --spot value in Generate() for the two outputs to match. Left out,
    // it would be inferred as 50 s; with 60 the total is 48 * 60 = 2880 and the fill 80.6.
    const CliResult report = Run(
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("60"), Day(5), Day(6)});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(dry.out, report.out);
    EXPECT_NE(dry.out.find("total       0295  all ads     80     2320    100.0      48    2880    80.6\n"),
              std::string::npos)
        << dry.out;
}

// One table: an ad that plays on some days only has rows on those days, and one that never plays
// has none, in the dry run as in the report of the files written.
TEST_F(ReportCommandTest, TheDryRunsTableIsTheReportsWhenAdsPlayOnSomeDaysOnly)
{
    m_dir.Write("media/media.rules", "b.ts\tto=2017-12-05\nc.ts\tmax=0\n");
    const CliResult dry = Run(Generate() << QStringLiteral("--dry-run"));
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    const CliResult report = Run(
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("60"), Day(5), Day(6)});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(dry.out, report.out);
    EXPECT_EQ(dry.out.find("c.ts"), std::string::npos) << dry.out;
}

// For the same run, the inventory and the airtime the dry run prints, aligned or as CSV, are those
// report prints of the files the run writes, given the budget they were written with: without
// rules, and with an order placed in daytime hours, an ad kept to two hours and a cap.
TEST_F(ReportCommandTest, TheDryRunsTablesAreTheReportsOfTheFilesWrittenByTheHourToo)
{
    struct Case {
        const char* name;
        const char* rules;  // none: no media.rules
    };
    for (const Case& c : {Case{"no rules", nullptr},
                          Case{"rules",
                               "a.ts\tdaily=20\thours=08:00-20:00\nb.ts\thours=06:00-07:59\n"
                               "c.ts\tmax=5\n"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_dir / "schedule");
        m_dir.MakeFolder("schedule");
        if (c.rules)
            m_dir.Write("media/media.rules", c.rules);
        const QStringList run = Generate() << QStringLiteral("--period") << QStringLiteral("900");
        const std::vector<QStringList> tables = {{QStringLiteral("--inventory"), QStringLiteral("--csv")},
                                                 {QStringLiteral("--inventory")},
                                                 {QStringLiteral("--csv")}};
        std::vector<CliResult> dry;
        dry.reserve(tables.size());
        for (const QStringList& table : tables)
            dry.push_back(Run(QStringList(run) << QStringLiteral("--dry-run") << table));
        EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
        ASSERT_EQ(Run(run).exitCode, 0);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            SCOPED_TRACE(tables[i].join(QLatin1Char(' ')).toStdString());
            EXPECT_EQ(dry[i].exitCode, 0) << dry[i].err;
            // The orders come beside the plays only when report is given the rules.
            QStringList report{QStringLiteral("report"), QStringLiteral("--spot-budget"),
                               QStringLiteral("60")};
            if (c.rules)
                report << QStringLiteral("--rules") << Dir("media/media.rules");
            const CliResult reported = Run(report << tables[i] << Day(5) << Day(6));
            EXPECT_EQ(reported.exitCode, 0) << reported.err;
            EXPECT_EQ(dry[i].out, reported.out);
        }
        // Two days of 24 hours, each with its four avails.
        EXPECT_TRUE(dry[0].out.starts_with("date,hour,avails,offered,filled,unfilled\r\n2017-12-05,6,4,240,"))
            << dry[0].out;
        EXPECT_EQ(std::count(dry[0].out.begin(), dry[0].out.end(), '\n'), 1 + 2 * 24);
    }
}

// A dry run refuses what the run refuses, in the same words: a media file that is not there or is
// a folder never airs, even when media.duration lists it, and a catalogue that cannot be read is
// told with its reason.
TEST_F(ReportCommandTest, ADryRunRefusesWhatTheRunRefuses)
{
    m_dir.Write("media/media.duration", "a.ts\t30\ngone.ts\t20\nsub\t45\n");
    m_dir.MakeFolder("media/sub");
    m_dir.Write("other/a.ts", "a");
    struct Case {
        QStringList media;
        std::string err;
    } const cases[] = {
        {{Dir("media/a.ts"), Dir("media/gone.ts"), Dir("media/sub")},
         "Media file '" + m_dir / "media/gone.ts" + "' does not exist!!!\n" + "Media file '" +
             m_dir / "media/sub" + "' is a folder!!!\n"},
        {{Dir("other/a.ts")},
         "There is no file with movie durations\n" + m_dir / "other/media.duration" +
             "\n\nFile format:\nmovie.ts\\tN\nwhere N = duration of the movie 'movie.ts' in seconds.\n  " +
             m_dir / "other/media.duration" + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        QStringList arguments = Generate();
        arguments.erase(arguments.end() - 3, arguments.end());  // the golden run's media files
        arguments << c.media;
        const CliResult dry = Run(QStringList(arguments) << QStringLiteral("--dry-run"));
        EXPECT_EQ(dry.exitCode, 1);
        EXPECT_EQ(dry.err, c.err);
        EXPECT_EQ(dry.out.find("gone.ts"), std::string::npos) << dry.out;
        EXPECT_EQ(dry.out.find("sub"), std::string::npos) << dry.out;

        const CliResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(ReportCommandTest, ProblemsGoToStandardErrorWithFileAndLine)
{
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    std::string bytes = ReadFile(Day(6).toStdString());
    // The closing quote keeps the search from matching 20 to 24, and 12 is the length of the text
    // replaced.
    bytes.replace(bytes.find("availNum=\"2\""), 12, "availNum=\"7\"");
    // The .md5 file is left alone, so this one edit causes two problems: a digest mismatch and a
    // number out of sequence.
    m_dir.Write("schedule/20171206-0295-VORN-1.sch", bytes);
    const CliResult result = Run({QStringLiteral("report"), Day(5), Day(6)});
    EXPECT_EQ(result.exitCode, 1);
    const std::string day6 = Day(6).toStdString();
    // The actual digest is cut from the message itself, 32 characters after "MD5 is ", so this
    // pins the wording and order of the messages, not the digest's value.
    EXPECT_EQ(result.err,
              day6 + ": the MD5 companion " + m_dir / "schedule/20171206-0295-VORN-1.md5" + " holds " +
                  ReadFile(m_dir / "schedule/20171206-0295-VORN-1.md5") + ", but the file's MD5 is " + "" +
                  result.err.substr(result.err.find("MD5 is ") + 7, 32) + "\n" + day6 +
                  ":11: <Avail> availNum is 7 where 2 comes next\n");
    EXPECT_NE(result.out.find("total"), std::string::npos);  // the table still comes
}

// One spot of b.ts an hour long where its other spots, over two days, are 20 s: the odd length is
// a problem with the spot budget given or not, and so are the spots that run into the next avail,
// and with the budget the avail that holds more.
TEST_F(ReportCommandTest, AnAdOfTwoLengthsAcrossTheFilesIsAProblemWithOrWithoutABudget)
{
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    const std::string day6 = Day(6).toStdString();
    std::string bytes = ReadFile(day6);
    const std::string b = "adId=\"20sec\" spotId=\"b.ts\" length=\"00002000\"";
    bytes.replace(bytes.find(b), b.size(), "adId=\"3600sec\" spotId=\"b.ts\" length=\"01000000\"");
    m_dir.Write("schedule/20171206-0295-VORN-1.sch", bytes);
    m_dir.Write("schedule/20171206-0295-VORN-1.md5", test::Md5sumOf(day6));

    const std::string overlap = day6 +
        ":5: the avail at 2017-12-06T06:00:00+03:00 holds 3630 s of spots, which run 30 s past the start of "
        "the next avail, at 2017-12-06T07:00:00+03:00\n";
    const std::string length = day6 +
        ":7: the spot 'b.ts' lasts 3600 s (1 spot of the ad from here on), but 20 s in 31 spots: an ad has "
        "one length\n";
    const CliResult without = Run({QStringLiteral("report"), Day(5), Day(6)});
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_EQ(without.err, overlap + length);

    const CliResult with = Run(
        {QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("60"), Day(5), Day(6)});
    EXPECT_EQ(with.exitCode, 1);
    EXPECT_EQ(
        with.err,
        overlap + day6 +
            ":5: the avail at 2017-12-06T06:00:00+03:00 holds 3630 s of spots, more than the spot budget "
            "of 60 s\n" +
            length);
}

// What was read is shown; of files none of which could be read there is no table, not one of
// zeros that a script would take for days without ads.
TEST_F(ReportCommandTest, TheTableShowsOnlyWhatCouldBeRead)
{
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    const QString missing = Dir("schedule/20171207-0295-VORN-1.sch");
    for (const bool csv : {false, true}) {
        QStringList report{QStringLiteral("report")};
        if (csv)
            report << QStringLiteral("--csv");
        CliResult result = Run(QStringList(report) << missing);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(missing.toStdString()), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << "csv " << csv;

        result = Run(QStringList(report) << missing << Day(5));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.out.find("a.ts"), std::string::npos) << "csv " << csv << ": " << result.out;
    }
}

TEST_F(ReportCommandTest, WithoutFilesItIsAUsageError)
{
    const CliResult result = Run({QStringLiteral("report"), QStringLiteral("--csv")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("no schedule file given"), std::string::npos);
}

}  // namespace
}  // namespace quorlin
