// quorlin-cli generate and report with campaign rules, run as a user would, in Moscow time.
#include "cli/CliProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::CliResult;
using test::ReadFile;
using test::TempDir;

const std::string kAccented = "\xC3\xA9t\xC3\xA9.ts";  // été.ts

// Lays out a media folder with durations and ad files, and an empty schedule folder, afresh for
// each test, so tests share no output. Generate() lists three of the four ads; c.ts has a file and
// a duration but is not scheduled.
class CampaignRulesCommandTest : public testing::Test {
protected:
    CampaignRulesCommandTest()
    {
        // Seconds for each ad. The three that Generate() passes add up to 70 s, more than its
        // budget of 60 s, while each fits alone.
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n" + kAccented + "\t20\n");
        for (const std::string& name :
             {std::string("a.ts"), std::string("b.ts"), std::string("c.ts"), kAccented})
            m_dir.Write("media/" + name, name + " payload");
        m_dir.MakeFolder("schedule");
    }

    CliResult Run(const QStringList& arguments) const
    {
        return test::RunCli(QString::fromStdString(m_dir.Path().string()), arguments);
    }

    QString Dir(const std::string& name) const { return QString::fromStdString(m_dir / name); }

    // A day of hourly avails from 06:00 with a budget of 60 s.
    QStringList Generate(const QStringList& more = {}) const
    {
        // The extra options go in before the ads, which come last as positional arguments. The
        // name any.sch does not reach the output: the day's file is named after the date and zone,
        // as Schedule() expects.
        return QStringList{
                   QStringLiteral("generate"),    QStringLiteral("--zone-id"),    QStringLiteral("0295"),
                   QStringLiteral("--period"),    QStringLiteral("3600"),         QStringLiteral("--spot"),
                   QStringLiteral("60"),          QStringLiteral("--day-offset"), QStringLiteral("6"),
                   QStringLiteral("--time-zone"), QStringLiteral("+03:00"),       QStringLiteral("--first"),
                   QStringLiteral("2017-12-05"),  QStringLiteral("--schedule"),   Dir("schedule/any.sch")}
        << more << Dir("media/a.ts") << Dir("media/b.ts") << Dir("media/" + kAccented);
    }

    std::string Schedule() const { return ReadFile(m_dir / "schedule/20171205-0295-VORN-1.sch"); }
    // Matches the quotes too, so that b.ts is not found inside a longer name that ends in it.
    static bool Plays(const std::string& schedule, const std::string& ad)
    {
        return schedule.find("spotId=\"" + ad + "\"") != std::string::npos;
    }

    TempDir m_dir;
};

TEST_F(CampaignRulesCommandTest, ObeysTheRulesBesideTheMediaOrThoseNamedOrNone)
{
    m_dir.Write("media/media.rules", "# the media folder's rules\n" + kAccented + "\tmax=0\n");
    m_dir.Write("other.rules", "b.ts\tmax=0\n");
    struct Case {
        QStringList options;
        bool accentedPlays;
        bool bPlays;
    };
    // With no option the media folder's max=0 keeps the accented ad out, and --no-rules lets both
    // play. --rules replaces that file rather than adding to it, so the accented ad plays again
    // and b.ts does not. The runs write the same day file, hence the check right after each.
    for (const Case& c : {Case{{}, false, true}, Case{{QStringLiteral("--no-rules")}, true, true},
                          Case{{QStringLiteral("--rules"), Dir("other.rules")}, true, false}}) {
        const CliResult result = Run(Generate(c.options));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // A real run says nothing about an ad that never plays; the dry run does that.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(Plays(Schedule(), kAccented), c.accentedPlays) << c.options.join(u' ').toStdString();
        EXPECT_EQ(Plays(Schedule(), "b.ts"), c.bPlays) << c.options.join(u' ').toStdString();
    }
}

TEST_F(CampaignRulesCommandTest, ABadFileRefusesTheRunAndNothingIsWritten)
{
    const std::string rules = m_dir.Write("media/media.rules", "a.ts\tmax=2\n\nb.ts\tdays=Mon-Xyz\n");
    for (const bool dryRun : {false, true}) {
        const CliResult result =
            Run(Generate(dryRun ? QStringList{QStringLiteral("--dry-run")} : QStringList{}));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.find("Bad campaign rules in '" + rules + "', line 3: 'days' must be"), 0u)
            << result.err;
        EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
        EXPECT_FALSE(test::Exists(m_dir / "media/a.md5"));  // not even the media companions
    }
    // The media folder's bad file is still there, yet the complaint is about the named one alone.
    // A missing named file exits with 1, while options that contradict each other exit with 2.
    const CliResult missing = Run(Generate({QStringLiteral("--rules"), Dir("none.rules")}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "There is no campaign rules file '" + m_dir / "none.rules" + "'!\n");
    const CliResult both = Run(Generate({QStringLiteral("--no-rules"), QStringLiteral("--rules"), Dir("x")}));
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("--rules and --no-rules exclude each other"), std::string::npos);
}

TEST_F(CampaignRulesCommandTest, HelpNamesTheRulesOptions)
{
    const CliResult help = Run({QStringLiteral("generate"), QStringLiteral("--help")});
    EXPECT_NE(help.out.find("--rules <file>"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("media.rules in"), std::string::npos);
    EXPECT_NE(help.out.find("--no-rules"), std::string::npos);
    EXPECT_NE(Run({QStringLiteral("report"), QStringLiteral("--help")}).out.find("--rules <file>"),
              std::string::npos);
}

// With the first start's budget of 10 s no ad fits; a flight in another year keeps one out too.
TEST_F(CampaignRulesCommandTest, ADryRunNamesTheAdsThatNeverPlay)
{
    m_dir.Write("media/media.rules", "b.ts\tfrom=2016-12-01\tto=2016-12-31\n");
    const CliResult rules = Run(Generate({QStringLiteral("--dry-run")}));
    EXPECT_EQ(rules.exitCode, 0) << rules.err;
    EXPECT_EQ(rules.err,
              "This ad never plays in the whole run:\n'b.ts': its campaign rules give the flight "
              "from=2016-12-01 to=2016-12-31, outside the run's dates 2017-12-05 to 2017-12-05\n");
    EXPECT_NE(rules.out.find("total"), std::string::npos);  // the table is as without rules

    // --no-rules leaves length as the one reason, so b.ts is listed for its 20 s and not for its
    // flight.
    QStringList small = Generate({QStringLiteral("--dry-run"), QStringLiteral("--no-rules")});
    // Swaps the value that follows --spot, 60 for 10. The option has to be in the list, or
    // indexOf's -1 would make this overwrite the first argument.
    small[small.indexOf(QStringLiteral("--spot")) + 1] = QStringLiteral("10");
    const CliResult tooLong = Run(small);
    EXPECT_EQ(tooLong.exitCode, 0);
    EXPECT_EQ(tooLong.err,
              "These ads never play in the whole run:\n"
              "'a.ts': longer than the spot budget (30 s, the budget 10 s)\n"
              "'b.ts': longer than the spot budget (20 s, the budget 10 s)\n'" +
                  kAccented + "': longer than the spot budget (20 s, the budget 10 s)\n");
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
}

TEST_F(CampaignRulesCommandTest, ReportChecksTheSpotsAgainstTheRules)
{
    const std::string rules =
        m_dir.Write("media/media.rules", "a.ts\thours=06:00-12:00\tgroup=g\nb.ts\tgroup=G\tmax=5\n");
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    const QString day = Dir("schedule/20171205-0295-VORN-1.sch");
    // Runs once without --rules and once with the file the schedule was made under; neither may
    // complain.
    for (const QStringList& options :
         {QStringList{}, QStringList{QStringLiteral("--rules"), QString::fromStdString(rules)}}) {
        const CliResult report = Run(QStringList{QStringLiteral("report")} << options << day);
        EXPECT_EQ(report.exitCode, 0) << report.err;
        EXPECT_EQ(report.err, "");
    }
    // Stricter rules than those it was written with: b.ts's sixth play breaks max=5.
    m_dir.Write("strict.rules", "b.ts\tmax=5\n");
    // Emptied so that the next Generate(), which writes over the same day file, no longer caps
    // b.ts and gives it more than five plays for the strict rules to catch.
    m_dir.Write("media/media.rules", "");
    ASSERT_EQ(Run(Generate()).exitCode, 0);
    const CliResult report =
        Run({QStringLiteral("report"), QStringLiteral("--rules"), Dir("strict.rules"), day});
    // A broken rule turns the exit code to 1, and the message names both the schedule and the line
    // of strict.rules.
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_NE(report.err.find(day.toStdString() + ":"), std::string::npos) << report.err;
    EXPECT_NE(report.err.find("breaks line 1 of the campaign rules: it is play 6 of the ad in this schedule, "
                              "beyond its max=5"),
              std::string::npos)
        << report.err;
}

// Each ad's rules come from the media.rules beside its own file, whatever file comes first: a
// first path that does not exist, or a first file from another folder with rules of its own,
// never decides the rules of the others, nor hides them.
TEST_F(CampaignRulesCommandTest, EachAdPlaysByTheRulesBesideItsOwnFile)
{
    m_dir.Write("media/media.rules", "b.ts\tmax=0\n");
    m_dir.Write("other/media.duration", "x.ts\t30\nb.ts\t20\n");
    m_dir.Write("other/media.rules", "x.ts\tmax=0\n");
    m_dir.Write("other/x.ts", "x payload");
    struct Case {
        QStringList first;
        bool xPlays;
    };
    for (const Case& c : {Case{{Dir("gone/y.ts")}, false}, Case{{Dir("other/x.ts")}, false}}) {
        QStringList arguments = Generate();
        arguments.insert(arguments.indexOf(Dir("media/a.ts")), c.first.front());
        const CliResult result = Run(arguments);
        EXPECT_FALSE(Plays(Schedule(), "b.ts")) << c.first.front().toStdString() << "\n" << result.err;
        EXPECT_TRUE(Plays(Schedule(), "a.ts"));
        EXPECT_FALSE(Plays(Schedule(), "x.ts"));
    }
}

#ifndef _WIN32  // the kept list is written here as the desktop program's settings file holds it
// The list kept by the desktop program: its first file's folder gone, the rules of the others'
// folder still hold, and the files left out are named.
TEST_F(CampaignRulesCommandTest, AKeptListPlaysEachAdByTheRulesOfItsOwnFolder)
{
    m_dir.Write("media/media.rules", "b.ts\tmax=0\n");
    m_dir.Write("config/Tavicor-ORX/quorlin.conf",
                "[Quorlin]\nAdList\\1\\Path=" + (m_dir / "gone/a.ts") +
                    "\nAdList\\2\\Path=" + (m_dir / "media/a.ts") +
                    "\nAdList\\3\\Path=" + (m_dir / "media/b.ts") + "\nAdList\\size=3\n");
    QStringList arguments = Generate();
    arguments = arguments.mid(0, arguments.indexOf(Dir("media/a.ts")));
    const CliResult result = Run(arguments);
    EXPECT_EQ(result.err, "Media file '" + (m_dir / "gone/a.ts") + "' does not exist!!!\n");
    EXPECT_TRUE(Plays(Schedule(), "a.ts"));
    EXPECT_FALSE(Plays(Schedule(), "b.ts"));
}
#endif

// An order short of its plays: the days are written and listed as always, the shortfall is named on
// standard error and the exit status is 1, so that a cron job alerts; the dry run names it too but
// refuses nothing. report --rules finds the day whose plays differ from the order, and its table,
// like the dry run's, has the plays ordered beside those scheduled.
TEST_F(CampaignRulesCommandTest, AShortfallIsNamedAndFailsTheExitStatus)
{
    const std::string rules = m_dir.Write("media/media.rules", "a.ts\tdaily=3\thours=06:00-08:00\n");
    const std::string shortfall = "'a.ts' on 2017-12-05: 2 of the 3 plays ordered were placed; its flight, "
                                  "weekdays and hours allow only 2 avails that day.\n";
    const CliResult written = Run(Generate());
    EXPECT_EQ(written.exitCode, 1);
    EXPECT_EQ(written.err, shortfall);
    EXPECT_EQ(written.out, m_dir / "schedule/20171205-0295-VORN-1.sch" + "\nAll done !!!\n");

    const CliResult dry = Run(Generate({QStringLiteral("--dry-run")}));
    EXPECT_EQ(dry.exitCode, 0);
    EXPECT_EQ(dry.err, shortfall);
    EXPECT_NE(dry.out.find("ad       plays  ordered"), std::string::npos) << dry.out;

    const QString day = Dir("schedule/20171205-0295-VORN-1.sch");
    const CliResult report =
        Run({QStringLiteral("report"), QStringLiteral("--spot-budget"), QStringLiteral("60"),
             QStringLiteral("--rules"), QString::fromStdString(rules), day});
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_NE(
        report.err.find("'a.ts' breaks line 1 of the campaign rules: it plays 2 times in this schedule, its "
                        "order (daily=3) is 3 plays on 2017-12-05"),
        std::string::npos)
        << report.err;
    EXPECT_EQ(report.out, dry.out);
}

// --verbose gives the run's receipt on standard error once it went through: where it wrote, the
// days, what it replaced, the settings and the rules files it read, and its notices; standard
// output stays the list of files and the success message.
TEST_F(CampaignRulesCommandTest, VerboseGivesTheReceiptOnStandardError)
{
    const std::string rules = m_dir.Write("media/media.rules", "b.ts\tmax=0\n");
    for (const int run : {1, 2}) {
        const CliResult result = Run(Generate({QStringLiteral("--verbose")}));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, m_dir / "schedule/20171205-0295-VORN-1.sch" + "\nAll done !!!\n");
        EXPECT_EQ(
            result.err,
            "Written into: " + (m_dir / "schedule/") +
                "\nDays: 2017-12-05 to 2017-12-05 (1 day)\nSchedules replaced: " + (run == 1 ? "0" : "1") +
                "\nZone ID: 0295, period 3600 s, spot budget 60 s, time-zone suffix +03:00\n"
                "Campaign rules read:\n  " +
                rules +
                "\nNotices:\nThis ad never plays in the whole run:\n'b.ts': its campaign rules say max=0\n");
    }
    const CliResult plain = Run(Generate({QStringLiteral("--no-rules"), QStringLiteral("--verbose")}));
    EXPECT_NE(plain.err.find("Campaign rules: no campaign rules\nNotices: none\n"), std::string::npos)
        << plain.err;
}

}  // namespace
}  // namespace quorlin
