/*
 * Checks the tab-separated campaign rules format from its text up to the file on disk. Two
 * parameterised suites feed single lines to the parser: good ones must give exact rules, bad ones
 * must give an error with its line number and no rules. The next tests edit parsed text in memory
 * and compare it byte for byte, so that everything outside the edited line is held fixed. The last
 * group goes through the load and save functions in temporary folders, where a recorder collects
 * the operator's messages and substitute file systems inject failures. Each test builds its own
 * files, so no order among them matters.
 */
#include "campaign/CampaignRulesFile.h"

#include "campaign/AdRulesText.h"
#include "common/NativePath.h"
#include "common/PathRules.h"
#include "support/FaultyFileSystem.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::RecordingMessages;
using test::TempDir;

// --- Lines that are read -----------------------------------------------------------------------

struct GoodCase {
    const char* name;
    // Given without its line end, which the test adds. A case that ends in a CR therefore becomes
    // a CR LF line.
    const char* line;
    AdRules rules;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so a
// failure names its case instead of dumping the bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fills just these six fields. An order (daily, total) or a gap (apart) stays at its default, and
// the cases that need one set it afterwards in a lambda.
AdRules Rules(std::optional<CalendarDate> from, std::optional<CalendarDate> to, std::uint8_t days,
              std::vector<ClockRange> hours, std::optional<std::int64_t> max, std::string group)
{
    AdRules rules;
    rules.from = from;
    rules.to = to;
    rules.days = days;
    rules.hours = std::move(hours);
    rules.max = max;
    rules.group = std::move(group);
    return rules;
}

// One bit per weekday, with Monday as bit 0 and Sunday as bit 6: 0x1F is bits 0 to 4.
constexpr std::uint8_t kMonToFri = 0x1F;
// Bits 5 and 6, Saturday and Sunday. Every day together is 0x7F, the value expected when a line
// has no days key.
constexpr std::uint8_t kWeekend = 0x60;

class CampaignRulesFileGoodLineTest : public testing::TestWithParam<GoodCase> {};

TEST_P(CampaignRulesFileGoodLineTest, GivesItsAdTheseRules)
{
    const GoodCase& c = GetParam();
    const CampaignRulesFile file(std::string("# ad\trules\n") + c.line + "\n");
    ASSERT_FALSE(file.Error()) << file.Error()->what;
    const CampaignRules::Entry* entry = file.Rules().Find("spot.ts");
    // Fatal, as the lines below dereference the entry.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->rules, c.rules);
    EXPECT_EQ(entry->line, 2);
}

// Clock times are expected as minutes from midnight: 06:00-10:00 is {360, 600}, and 21:00-06:00
// stays {1260, 360}, not split at midnight. A weekday range may wrap as well: fri-MON,wed sets
// Friday 0x10, Saturday 0x20, Sunday 0x40, Monday 0x01 and Wednesday 0x04.
INSTANTIATE_TEST_SUITE_P(
    Lines, CampaignRulesFileGoodLineTest,
    testing::Values(
        GoodCase{"the issue's first example",
                 "spot.ts\tfrom=2026-03-01\tto=2026-03-31\tdays=Mon-Fri\thours=06:00-10:00,16:00-19:00",
                 Rules(CalendarDate{2026, 3, 1}, CalendarDate{2026, 3, 31}, kMonToFri,
                       {{360, 600}, {960, 1140}}, std::nullopt, "")},
        GoodCase{"keys in any order, a wrapping range, any case",
                 "spot.ts\tgroup=Alcohol\tmax=6\thours=21:00-06:00",
                 Rules(std::nullopt, std::nullopt, 0x7F, {{1260, 360}}, 6, "Alcohol")},
        GoodCase{"a name without rules", "spot.ts", AdRules()},
        GoodCase{"days in any case, a wrapping range, a list", "spot.ts\tdays=fri-MON,wed",
                 Rules(std::nullopt, std::nullopt, 0x01 | 0x04 | 0x10 | 0x20 | 0x40, {}, std::nullopt, "")},
        GoodCase{"the weekend", "spot.ts\tdays=Sat-Sun",
                 Rules(std::nullopt, std::nullopt, kWeekend, {}, std::nullopt, "")},
        GoodCase{"24:00 ends a range; max of 0", "spot.ts\thours=00:00-24:00\tmax=0",
                 Rules(std::nullopt, std::nullopt, 0x7F, {{0, 1440}}, 0, "")},
        // The whole day from 06:00, kept as written.
        GoodCase{"a range that ends where it starts", "spot.ts\thours=06:00-06:00",
                 Rules(std::nullopt, std::nullopt, 0x7F, {{360, 360}}, std::nullopt, "")},
        GoodCase{"one open end of the flight; from and to the same day",
                 "spot.ts\tto=2026-02-28\tfrom=2026-02-28",
                 Rules(CalendarDate{2026, 2, 28}, CalendarDate{2026, 2, 28}, 0x7F, {}, std::nullopt, "")},
        GoodCase{"blanks around fields and items, empty fields, CR LF",
                 "spot.ts\t\t days = Mon , Wed \t group = a b \t\r",
                 Rules(std::nullopt, std::nullopt, 0x01 | 0x04, {}, std::nullopt, "a b")},
        // Orders and gaps. daily beside days: two keys, whose first letters are the same.
        GoodCase{"an order a day on weekdays, half an hour apart",
                 "spot.ts\tdays=Mon-Fri\tdaily=6\tapart=0:30",
                 [] {
                     // A lambda called on the spot lets the table hold a value that needs more
                     // than the helper sets. 0:30 becomes 30 minutes.
                     AdRules rules = Rules(std::nullopt, std::nullopt, kMonToFri, {}, std::nullopt, "");
                     rules.daily = 6;
                     rules.apart = 30;
                     return rules;
                 }()},
        GoodCase{"an order over a flight, a gap of a whole day in two digits",
                 "spot.ts\ttotal=100\tfrom=2026-03-01\tto=2026-03-31\tapart=24:00",
                 [] {
                     AdRules rules = Rules(CalendarDate{2026, 3, 1}, CalendarDate{2026, 3, 31}, 0x7F, {},
                                           std::nullopt, "");
                     rules.total = 100;
                     // 24:00 is 24 * 60 = 1440 minutes, the longest gap accepted; the refused
                     // cases below include 24:01.
                     rules.apart = 1440;
                     return rules;
                 }()},
        GoodCase{"no plays ordered", "spot.ts\tdaily=0\tapart=01:05", [] {
                     AdRules rules;
                     // An order of zero plays is a value of its own, different from having no
                     // order, so the optional must be engaged.
                     rules.daily = 0;
                     rules.apart = 65;
                     return rules;
                 }()}));

// --- Lines that are refused, each with its line number ------------------------------------------

struct BadCase {
    const char* name;
    // The whole file, not one line, so that a case can put good lines before the bad one.
    std::string text;
    // Counted from 1, with blank and comment lines included.
    int line;
    const char* says;  // part of what is wrong
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CampaignRulesFileBadLineTest : public testing::TestWithParam<BadCase> {};

// A single bad line voids the whole file. Cases that begin with kGoodStart hold a valid rule for
// beer.ts before the fault, yet the rules must come out empty, so a caller can't go on with half
// of them.
TEST_P(CampaignRulesFileBadLineTest, IsTheErrorWithItsLine)
{
    const BadCase& c = GetParam();
    const CampaignRulesFile file(c.text);
    ASSERT_TRUE(file.Error());
    EXPECT_EQ(file.Error()->line, c.line);
    EXPECT_NE(file.Error()->what.find(c.says), std::string::npos) << file.Error()->what;
    EXPECT_TRUE(file.Rules().Empty());
}

const std::string kGoodStart = "# comment\n\nbeer.ts\tmax=6\n  \t \n";  // four lines

// Besides faults within one field, these cover rules across fields. max, daily and total exclude
// each other in pairs, and total needs both ends of a flight with at least one allowed day in it:
// 2 to 6 March 2026 runs from Monday to Friday, so days=Sat-Sun leaves nothing to share the total
// over. The date 2026-02-29 is refused because 2026 is no leap year.
INSTANTIATE_TEST_SUITE_P(
    Lines, CampaignRulesFileBadLineTest,
    testing::Values(
        BadCase{"an unknown key", kGoodStart + "wine.ts\tcolour=red\n", 5, "unknown key 'colour'"},
        BadCase{"to before from", kGoodStart + "wine.ts\tto=2026-03-01\tfrom=2026-03-02\n", 5,
                "'to' 2026-03-01 comes before 'from' 2026-03-02"},
        BadCase{"an hour past the day", "wine.ts\thours=25:00-26:00", 1, "'25:00-26:00'"},
        BadCase{"24:00 as a start", "wine.ts\thours=24:00-06:00", 1, "'hours'"},
        BadCase{"a minute past 59", "wine.ts\thours=06:60-07:00", 1, "'hours'"},
        BadCase{"a negative max", kGoodStart + "wine.ts\tmax=-1\r\n", 5,
                "'max' must be a whole number of 0 or more, not '-1'"},
        BadCase{"a max beyond 64 bits", "wine.ts\tmax=99999999999999999999", 1, "'max'"},
        BadCase{"an unknown weekday", "wine.ts\tdays=Xyz", 1, "'days'"},
        BadCase{"an empty list item", "wine.ts\tdays=Mon,,Tue", 1, "'days'"},
        BadCase{"an impossible date", "wine.ts\tfrom=2026-02-29", 1,
                "'from' must be a date written YYYY-MM-DD"},
        BadCase{"a date in another form", "wine.ts\tto=1.3.2026", 1, "'to' must be a date"},
        BadCase{"the same key twice", "wine.ts\tmax=1\tgroup=x\tmax=2", 1, "'max' is given twice"},
        BadCase{"a second line for one ad", kGoodStart + "wine.ts\n# between\nbeer.ts\tmax=1\n", 7,
                "a second line for 'beer.ts', whose rules are on line 3"},
        BadCase{"a field without =", "wine.ts\tmax", 1, "'max' is not key=value"},
        BadCase{"an empty group", "wine.ts\tgroup= ", 1, "'group' must name a group"},
        BadCase{"no name before the TAB", "\tmax=1", 1, "the ad's file name"},
        BadCase{"bytes that are not UTF-8", "caf\xE9.ts\tmax=1", 1, "not UTF-8"},
        BadCase{"an order beside a cap", "wine.ts\tdaily=3\tmax=4", 1,
                "'daily' and 'max' exclude each other"},
        BadCase{"an order over the flight beside a cap",
                "wine.ts\tmax=4\ttotal=3\tfrom=2026-03-01\tto=2026-03-02", 1,
                "'total' and 'max' exclude each other"},
        BadCase{"two orders", "wine.ts\tdaily=3\ttotal=3\tfrom=2026-03-01\tto=2026-03-02", 1,
                "'daily' and 'total' exclude each other"},
        BadCase{"a total without a flight", "wine.ts\ttotal=3\tfrom=2026-03-01", 1,
                "'total' needs both 'from' and 'to'"},
        BadCase{"a total whose flight has no day of its days",
                "wine.ts\ttotal=3\tfrom=2026-03-02\tto=2026-03-06\tdays=Sat-Sun", 1,
                "'total' has no day to play on"},
        BadCase{"a negative order", "wine.ts\tdaily=-1", 1, "'daily' must be a whole number of 0 or more"},
        BadCase{"no gap", "wine.ts\tapart=0:00", 1, "'apart' must be a time from 0:01 to 24:00"},
        BadCase{"a gap past a day", "wine.ts\tapart=24:01", 1, "'apart' must be a time"},
        BadCase{"a gap of minutes past 59", "wine.ts\tapart=1:60", 1, "'apart' must be a time"},
        BadCase{"a gap without minutes", "wine.ts\tapart=30", 1, "'apart' must be a time"},
        BadCase{"daily twice", "wine.ts\tdays=Mon\tdaily=1\tdaily=2", 1, "'daily' is given twice"}));

// Lines for ads of other lists are no fault; names match exactly, as the catalogue's do.
TEST(CampaignRulesFileTest, MatchesNamesExactly)
{
    // The byte order mark is a literal of its own because a hex escape takes every hex digit that
    // follows: joined up, the B and both e's of Beer would be read as part of \xBF. The mark must
    // not become part of the first name, and the last line counts although no line end follows it.
    const CampaignRulesFile file("\xEF\xBB\xBF"
                                 "Beer.ts\tmax=1\r\n beer.ts\tmax=2\r\n\xC3\xA9t\xC3\xA9.ts\tmax=3");
    ASSERT_FALSE(file.Error());
    EXPECT_EQ(file.Rules().Find("Beer.ts")->rules.max, 1);
    EXPECT_EQ(file.Rules().Find(" beer.ts")->rules.max, 2);
    EXPECT_EQ(file.Rules().Find("\xC3\xA9t\xC3\xA9.ts")->rules.max, 3);
    // Both near misses are in the file, one differing in case and one by a leading blank, so a
    // lookup that folded case or trimmed names would find something here.
    EXPECT_EQ(file.Rules().Find("beer.ts"), nullptr);
}

// --- Rewriting one ad's line -------------------------------------------------------------------

const std::string kWritten = "\xEF\xBB\xBF# ad\trules\r\n"
                             "spring-sale.ts\tfrom=2026-03-01\tto=2026-03-31\tdays=mon-fri\r\n"
                             "\r\n"
                             "beer.ts\thours=21:00-06:00\tgroup=alcohol\tmax=6\r\n"
                             "# wine follows\r\n"
                             "wine.ts\tgroup=alcohol";

TEST(CampaignRulesFileTest, RewritesOnlyTheAdsLineInPlace)
{
    CampaignRulesFile file(kWritten);
    AdRules rules = file.Rules().Find("beer.ts")->rules;
    rules.max = 4;
    ASSERT_TRUE(file.SetAdRules("beer.ts", rules));
    std::string expected = kWritten;
    // The edited line is written anew with its keys in a fixed order, so max now stands before
    // group although the file had them the other way round. The neighbours keep their own
    // spelling, such as days=mon-fri in lower case, and the byte order mark, the CR LF ends and
    // the unfinished last line stay too.
    expected.replace(expected.find("beer.ts"),
                     std::string("beer.ts\thours=21:00-06:00\tgroup=alcohol\tmax=6").size(),
                     "beer.ts\thours=21:00-06:00\tmax=4\tgroup=alcohol");
    EXPECT_EQ(file.Bytes(), expected);
}

TEST(CampaignRulesFileTest, AddsANewAdAtTheEndInTheFilesLineEnds)
{
    CampaignRulesFile file(kWritten);
    AdRules rules;
    rules.days = 0x60;
    rules.hours = {{1260, 1440}};
    ASSERT_TRUE(file.SetAdRules("\xC3\xA9t\xC3\xA9.ts", rules));
    // The text ends without a line end, so one has to be put in before the new ad; otherwise its
    // name would run on from group=alcohol. The mask 0x60 is written as Sat-Sun, and minutes 1260
    // and 1440 as 21:00 and 24:00.
    EXPECT_EQ(file.Bytes(), kWritten + "\r\n\xC3\xA9t\xC3\xA9.ts\tdays=Sat-Sun\thours=21:00-24:00\r\n");
    EXPECT_EQ(CampaignRulesFile(file.Bytes()).Rules().Find("\xC3\xA9t\xC3\xA9.ts")->rules, rules);
}

TEST(CampaignRulesFileTest, RulesThatRestrictNothingDropTheLine)
{
    CampaignRulesFile file(kWritten);
    ASSERT_TRUE(file.SetAdRules("spring-sale.ts", AdRules()));
    std::string expected = kWritten;
    // Cuts from the ad's name through its own CR LF: the + 2 steps over the first of the two line
    // ends found, leaving the blank line that follows.
    expected.erase(expected.find("spring-sale.ts"),
                   expected.find("\r\n\r\nbeer") + 2 - expected.find("spring-sale.ts"));
    EXPECT_EQ(file.Bytes(), expected);
    EXPECT_EQ(file.Rules().Find("beer.ts")->line, 3);
}

TEST(CampaignRulesFileTest, NamesNoLineCanHoldAreRefused)
{
    CampaignRulesFile file("a.ts\tmax=1\n");
    AdRules rules;
    // The rules must restrict something, as empty ones would ask for no line and the refusals
    // could not be put down to the names.
    rules.max = 1;
    // Written out, such names would not read back as themselves: a TAB ends the name early, a line
    // feed splits the line, a leading # makes it a comment, and an empty name leaves nothing
    // before the TAB. The last one is not valid UTF-8, which the parser refuses.
    for (const std::string name : {"", "a\tb.ts", "a\nb.ts", "#a.ts", "  # a.ts", "  ", "caf\xE9.ts"})
        EXPECT_FALSE(file.SetAdRules(name, rules)) << name;
    EXPECT_EQ(file.Bytes(), "a.ts\tmax=1\n");
    EXPECT_TRUE(file.SetAdRules(" a.ts ", rules));  // blanks are part of a name
}

// Every rule written comes back as it was; days that run across the week's end are two runs.
TEST(CampaignRulesFileTest, WrittenFieldsReadBack)
{
    // The masks cover all days, one day, both ends of the week (0x41), alternate days (0x55), a
    // run inside the week (0x3E, Tuesday to Saturday) and one up to its end (0x70, Friday to
    // Sunday).
    for (const std::uint8_t days : {std::uint8_t{0x7F}, std::uint8_t{0x01}, std::uint8_t{0x41},
                                    std::uint8_t{0x55}, std::uint8_t{0x3E}, std::uint8_t{0x70}}) {
        AdRules rules;
        rules.days = days;
        rules.from = CalendarDate{2026, 12, 31};
        // The second range runs from 23:59 over midnight to 00:01.
        rules.hours = {{0, 1440}, {1439, 1}};
        rules.group = "Bier & Wein";
        AdRules read;
        ASSERT_EQ(ParseAdRulesFields(FormatAdRulesFields(rules), read), "") << FormatAdRulesFields(rules);
        EXPECT_EQ(read, rules) << FormatAdRulesFields(rules);
    }
    EXPECT_EQ(DaysText(0x41), "Mon,Sun");
    // 0x5D is bits 0, 2, 3, 4 and 6: Monday alone, Wednesday to Friday as a run, Sunday alone.
    // Sunday and Monday are not joined, though the parser would accept a wrapping range.
    EXPECT_EQ(DaysText(0x5D), "Mon,Wed-Fri,Sun");
}

// --- Reading and writing the file on disk ------------------------------------------------------

TEST(CampaignRulesFileTest, AMissingFileIsNoRulesUnlessItWasNamed)
{
    TempDir dir;
    RecordingMessages messages;
    CampaignRules rules;
    EXPECT_TRUE(
        LoadCampaignRules(dir / "media.rules", RulesFile::Optional, rules, messages, FileSystem::Local()));
    EXPECT_TRUE(rules.Empty());
    EXPECT_FALSE(
        LoadCampaignRules(dir / "media.rules", RulesFile::Required, rules, messages, FileSystem::Local()));
    // Compared after both calls, so the single text also proves that the optional load said
    // nothing. The slash binds tighter than the plus, so the path is built before the texts are
    // joined.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"There is no campaign rules file '" + dir / "media.rules" + "'!"});
}

TEST(CampaignRulesFileTest, AFileThatIsThereButCannotBeReadIsRefused)
{
    TempDir dir;
    dir.MakeFolder("media.rules");  // a folder in its place cannot be opened as a file
    RecordingMessages messages;
    CampaignRules rules;
    EXPECT_FALSE(
        LoadCampaignRules(dir / "media.rules", RulesFile::Optional, rules, messages, FileSystem::Local()));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Can't read the campaign rules file '" + dir / "media.rules" + "'!"});

    dir.Write("other/media.rules", "a.ts\tmax=1\n");
    test::FaultyFileSystem faulty;
    faulty.readFault = test::FaultyFileSystem::Fault{"other", 0};
    EXPECT_FALSE(LoadCampaignRules(dir / "other/media.rules", RulesFile::Optional, rules, messages, faulty));
    // The recorder keeps what it was given, so this is one message for the folder and one for the
    // failed read.
    EXPECT_EQ(messages.Texts().size(), 2u);
}

// A file system that can list no folder and tells no file's size, as some shares do: files are
// then found only by opening them, and their length only by reading them.
class UnlistedFileSystem final : public test::FaultyFileSystem {
public:
    // Calls the base by its qualified name, which keeps the injected faults working and avoids
    // calling itself. A null result is passed on unwrapped, so a file that does not open still
    // looks that way to the loader.
    std::unique_ptr<InputFile> OpenInput(const std::string& path, OpenMode mode) override
    {
        std::unique_ptr<InputFile> inner = FaultyFileSystem::OpenInput(path, mode);
        return inner ? std::make_unique<SizeUnknown>(std::move(inner)) : nullptr;
    }
    // No value means that the folder can't be listed, which is different from an empty list, where
    // the folder was listed and holds nothing.
    std::optional<std::vector<std::string>> ListFolder(const std::string&) override { return std::nullopt; }

private:
    // Owns the real file and forwards its reads, hiding only the length.
    class SizeUnknown final : public InputFile {
    public:
        explicit SizeUnknown(std::unique_ptr<InputFile> inner) : m_inner(std::move(inner)) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override { return m_inner->Read(buffer, size); }
        std::optional<std::uint64_t> Size() override { return std::nullopt; }

    private:
        std::unique_ptr<InputFile> m_inner;
    };
};

// A file that opened and then failed to read is unreadable even where its folder cannot be listed
// (only a file that would not open is looked for there); a file of unknown size is read up to one
// byte past the bound, and refused when it reaches it.
TEST(CampaignRulesFileTest, WithoutListingsOrSizesAFileIsStillJudgedByWhatItHolds)
{
    TempDir dir;
    const std::string bad = dir.Write("bad/media.rules", "a.ts\tmax=1\n");
    const std::string good = dir.Write("good/media.rules", "a.ts\tmax=1\n");
    // One byte more than the bound, all of it a single comment line, so nothing but the size can
    // be the reason for refusing it.
    const std::string past = dir.Write("past/media.rules", std::string(kLargestRulesFileBytes + 1, '#'));
    UnlistedFileSystem unlisted;
    unlisted.readFault = test::FaultyFileSystem::Fault{"bad", 4};
    RecordingMessages messages;
    CampaignRules rules;
    EXPECT_FALSE(LoadCampaignRules(bad, RulesFile::Optional, rules, messages, unlisted));
    EXPECT_TRUE(LoadCampaignRules(good, RulesFile::Optional, rules, messages, unlisted));
    ASSERT_NE(rules.Find("a.ts"), nullptr);
    EXPECT_EQ(rules.Find("a.ts")->rules.max, 1);
    bool found = false;
    EXPECT_TRUE(
        LoadCampaignRules(dir / "none/media.rules", RulesFile::Optional, rules, messages, unlisted, &found));
    // Tells a file that isn't there from one that holds no rules, as both load with success.
    EXPECT_FALSE(found);
    EXPECT_FALSE(LoadCampaignRules(past, RulesFile::Optional, rules, messages, unlisted));
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{
            "Can't read the campaign rules file '" + bad + "'!",
            "The campaign rules file '" + past +
                "' is larger than 1048576 bytes, far more than any campaign rules need: it is not read!"}));
}

TEST(CampaignRulesFileTest, ABadLineIsOneMessageWithFileAndLine)
{
    TempDir dir;
    const std::string path = dir.Write("media.rules", "a.ts\tmax=1\nb.ts\thours=25:00-26:00\n");
    RecordingMessages messages;
    CampaignRules rules;
    EXPECT_FALSE(LoadCampaignRules(path, RulesFile::Optional, rules, messages, FileSystem::Local()));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0].find("Bad campaign rules in '" + path + "', line 2: 'hours' must be"), 0u)
        << messages.Texts()[0];
    // The good first line leaves no rules behind either.
    EXPECT_TRUE(rules.Empty());
}

// Comment lines of exactly that many bytes.
std::string CommentLines(std::size_t bytes)
{
    // Each turn adds '#', 1022 letters and a line feed, 1024 bytes in all, and the last line takes
    // what is left. That rest must be at least 2, since bytes - 2 is unsigned and would wrap.
    std::string text;
    for (; bytes > 1024; bytes -= 1024)
        text += "#" + std::string(1022, 'c') + "\n";
    return text + "#" + std::string(bytes - 2, 'c') + "\n";
}

// No campaign rules file comes near a mebibyte: one larger than 1,048,576 bytes is refused unread,
// by a run and by the rules dialog alike, naming the bound, and the dialog never writes one.
TEST(CampaignRulesFileTest, AFileLargerThanAMebibyteIsRefused)
{
    TempDir dir;
    const std::string rulesLine = "a.ts\tmax=1\n";
    // The rule line has 11 bytes, so 1048565 are asked for: 1023 lines of 1024 bytes and a last
    // one of 1013.
    const std::string atBoundBytes = rulesLine + CommentLines(1048576 - rulesLine.size());
    ASSERT_EQ(atBoundBytes.size(), 1048576u);
    const std::string atBound = dir.Write("bound/media.rules", atBoundBytes);
    const std::string past = dir.Write("past/media.rules", atBoundBytes + "#");
    AdRules twice;
    twice.max = 2;

    RecordingMessages messages;
    CampaignRules rules;
    // The bound itself is still allowed; only the byte after it is too many.
    EXPECT_TRUE(LoadCampaignRules(atBound, RulesFile::Optional, rules, messages, FileSystem::Local()));
    ASSERT_NE(rules.Find("a.ts"), nullptr);
    EXPECT_EQ(rules.Find("a.ts")->rules.max, 1);
    EXPECT_TRUE(messages.Texts().empty());

    EXPECT_FALSE(LoadCampaignRules(past, RulesFile::Optional, rules, messages, FileSystem::Local()));
    // The same object held a.ts from the load before, so a refused load has to clear it, not just
    // leave it alone.
    EXPECT_TRUE(rules.Empty());
    EXPECT_FALSE(OpenCampaignRules(past, messages, FileSystem::Local()));
    EXPECT_FALSE(SaveAdRules(past, "b.ts", twice, messages, FileSystem::Local()));
    const std::string refused = "The campaign rules file '" + past +
        "' is larger than 1048576 bytes, far more than any campaign rules need: it is not read!";
    // Loading, opening for the dialog and saving each give the same text once.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{refused, refused, refused}));
    EXPECT_EQ(test::ReadFile(past), atBoundBytes + "#");

    // A line more would take the file at the bound past it.
    RecordingMessages saving;
    // The new line would add 11 bytes, giving 1048587. The file itself is small enough to read, so
    // the message is about writing and not about reading.
    EXPECT_FALSE(SaveAdRules(atBound, "b.ts", twice, saving, FileSystem::Local()));
    EXPECT_EQ(saving.Texts(),
              std::vector<std::string>{"Can't write the campaign rules file '" + atBound +
                                       "': it would be larger than 1048576 bytes!"});
    EXPECT_EQ(test::ReadFile(atBound), atBoundBytes);
}

TEST(CampaignRulesFileTest, SavingReadsTheFileAfreshAndReplacesItWhole)
{
    TempDir dir;
    const std::string path = dir.Write("media.rules", kWritten);
    RecordingMessages messages;
    AdRules rules;
    rules.max = 2;
    // Changed on disk since the dialog opened: the save starts from what is there now.
    dir.Write("media.rules", kWritten + "\r\nnew.ts\tmax=9");
    ASSERT_TRUE(SaveAdRules(path, "a.ts", rules, messages, FileSystem::Local()));
    // The save works from the path, not from text held earlier, so new.ts, added in the meantime,
    // survives. Its line had no end and gets one before a.ts follows.
    EXPECT_EQ(test::ReadFile(path), kWritten + "\r\nnew.ts\tmax=9\r\na.ts\tmax=2\r\n");
    EXPECT_TRUE(messages.Texts().empty());
    // Nothing but the file itself may remain, so no temporary file is left beside it.
    EXPECT_EQ(test::ListNames(dir.Path()), std::vector<std::string>{"media.rules"});
}

// A media folder and an ad with letters beyond ASCII, as a Windows operator's may be.
TEST(CampaignRulesFileTest, NonAsciiFoldersAndNamesAreSavedAndReadBack)
{
    TempDir dir;
    // Split for the same reason as the byte order mark above: the d would be taken as a third hex
    // digit of \xA9.
    const std::string folder = dir.MakeFolder("m\xC3\xA9"
                                              "dias");
    const std::string path = CampaignRulesPath(folder + kNativeSeparator + "*.ts");
    const std::string ad = "\xC3\xA9t\xC3\xA9 \xD0\xBC\xD0\xB8\xD1\x80.ts";  // été мир.ts
    AdRules rules;
    rules.days = 0x60;
    rules.group = "bi\xC3\xA8re";
    RecordingMessages messages;
    ASSERT_TRUE(SaveAdRules(path, ad, rules, messages, FileSystem::Local())) << messages.Texts().front();
    // The file did not exist before, so there were no line ends to follow and the new line ends in
    // a plain line feed.
    EXPECT_EQ(test::ReadFile(NativePath(path)), ad + "\tdays=Sat-Sun\tgroup=bi\xC3\xA8re\n");
    CampaignRules read;
    ASSERT_TRUE(LoadCampaignRules(path, RulesFile::Required, read, messages, FileSystem::Local()));
    ASSERT_NE(read.Find(ad), nullptr);
    EXPECT_EQ(read.Find(ad)->rules, rules);
}

TEST(CampaignRulesFileTest, AFailedSaveLeavesTheFileAsItWas)
{
    TempDir dir;
    const std::string path = dir.Write("media.rules", kWritten);
    AdRules rules;
    rules.max = 2;
    // The save can fail while the bytes are written or at the final commit. Either way the old
    // file must stay whole, with one message and no leftover in the folder.
    for (const bool failCommit : {false, true}) {
        test::FaultyFileSystem faulty;
        if (failCommit)
            faulty.commitFault = "media.rules";
        else
            faulty.writeFault = test::FaultyFileSystem::Fault{"media.rules", 10};
        RecordingMessages messages;
        EXPECT_FALSE(SaveAdRules(path, "a.ts", rules, messages, faulty));
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"Can't write the campaign rules file '" + path + "'!"});
        EXPECT_EQ(test::ReadFile(path), kWritten);
        EXPECT_EQ(test::ListNames(dir.Path()), std::vector<std::string>{"media.rules"});
    }
}

TEST(CampaignRulesFileTest, ABadFileIsNotEditedAndUnchangedRulesWriteNothing)
{
    TempDir dir;
    const std::string path = dir.Write("media.rules", "a.ts\tcolour=red\n");
    RecordingMessages messages;
    AdRules rules;
    rules.max = 1;
    // A file that does not parse is refused for editing even when the change concerns another ad,
    // and its bytes stay for the operator to correct.
    EXPECT_FALSE(SaveAdRules(path, "b.ts", rules, messages, FileSystem::Local()));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("line 1: unknown key 'colour'"), std::string::npos);
    EXPECT_EQ(test::ReadFile(path), "a.ts\tcolour=red\n");

    // No rules for an ad without a line: there is nothing to write, not even a new file.
    test::FaultyFileSystem faulty;
    // Makes writing the file fail, so success below shows that no write was tried at all.
    faulty.notWritable = "media.rules";
    EXPECT_TRUE(SaveAdRules(dir / "none/media.rules", "b.ts", AdRules(), messages, faulty));
    EXPECT_FALSE(test::Exists(dir / "none"));
}

}  // namespace
}  // namespace quorlin
