/*
 * Checks the schedule text that WriteScheduleDocument produces for one day, first as a whole
 * against a golden file, then one rule at a time. A fixture holds the parameters of that day; a
 * test changes what it needs, and Write() then renders the document into a string. Tests look for
 * exact fragments in that string, or let Avails() reduce it to the spots of each avail. Names that
 * need escaping are also read back through xmllint where it is installed, and a sink of limited
 * capacity shows how the writer behaves when its output is refused.
 */
#include "schedule/ScheduleDocumentWriter.h"

#include "schedule/NetworkName.h"
#include "support/GoldenSchedule.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>

namespace quorlin {
namespace {

using test::TimeZoneScope;

// Base of the other fixtures here. The golden comparison runs on the defaults unchanged, so
// altering any of them breaks that test as well as the counts and traffic ids expected elsewhere.
class ScheduleDocumentWriterTest : public testing::Test {
protected:
    // The day of the golden schedule: 2017-12-05 06:00:00 to 2017-12-06 05:59:59, hourly avails.
    ScheduleDocumentWriterTest()
    {
        params.zoneId = "0295";
        params.networkName = NetworkName;
        params.zoneSuffix = "+03:00";
        // These are local times. The members, m_zone among them, are initialised before this body
        // runs, so the conversion already happens under Moscow time.
        params.dayStart = ToInstant({2017, 12, 5}, {6, 0, 0});
        // The end is the day's last second, so the length is 86,399 seconds, not 86,400. At one
        // avail an hour that is 23.99 periods, rounded up to 24 avails.
        params.dayEnd = ToInstant({2017, 12, 6}, {5, 59, 59});
        params.period = 3600;
        params.spotBudget = 60;
        // Tests that change ads assign it to params.ads again before they write; keep to that in
        // new tests.
        params.ads = ads;
    }

    std::string Write()
    {
        std::string out;
        StringSink sink(out);
        // A failed write is recorded but does not end the test, so the caller still gets whatever
        // text was collected.
        EXPECT_TRUE(WriteScheduleDocument(sink, params));
        return out;
    }

    // The Spot lines of each avail, as "name@position/trafficId".
    std::vector<std::vector<std::string>> Avails()
    {
        const std::string text = Write();
        std::vector<std::vector<std::string>> avails;
        // The raw string needs its own delimiter because the pattern itself contains a parenthesis
        // followed by a quote, which would end a plain one.
        static const std::regex spot(
            R"re(spotId="([^"]*)" length="[^"]*" positionInAvail="(\d+)" trafficId="(\d+)")re");
        std::size_t at = 0;
        while ((at = text.find("<Avail ", at)) != std::string::npos) {
            // Without a closing tag, end is npos: the body is then the rest of the text and the
            // next search finds nothing, so the loop still ends.
            const std::size_t end = text.find("</Avail>", at);
            const std::string body = text.substr(at, end - at);
            std::vector<std::string> spots;
            for (std::sregex_iterator m(body.begin(), body.end(), spot), none; m != none; ++m)
                spots.push_back((*m)[1].str() + "@" + (*m)[2].str() + "/" + (*m)[3].str());
            avails.push_back(spots);
            at = end;
        }
        return avails;
    }

    TimeZoneScope m_zone{"Europe/Moscow"};  // +03:00 all year, so the suffix tells the truth
    std::vector<AdEntry> ads{{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}};
    ScheduleDocumentParams params;
};

// The avails of a day and the row that leads each, as the planner lays them out for the writer.
class AvailPlannerTest : public ScheduleDocumentWriterTest {};

TEST_F(ScheduleDocumentWriterTest, MatchesTheGoldenScheduleByteForByte)
{
    EXPECT_EQ(Write(), test::ReadFile(test::kGoldenSchedulePath));
}

// With 60 seconds, a (30) and b (20) leave 10, too few for c (45). The second avail starts at b,
// passes over c and takes a; the third starts at c, and its 15 seconds left fit nothing. The
// fourth leads with a again. Traffic ids run on through the day, while positions restart in each
// avail.
TEST_F(AvailPlannerTest, RotatesTheLeadingAdAndSkipsWhatNoLongerFits)
{
    const auto avails = Avails();
    ASSERT_EQ(avails.size(), 24u);
    EXPECT_EQ(avails[0], (std::vector<std::string>{"a.ts@1/1", "b.ts@2/2"}));
    EXPECT_EQ(avails[1], (std::vector<std::string>{"b.ts@1/3", "a.ts@2/4"}));
    EXPECT_EQ(avails[2], (std::vector<std::string>{"c.ts@1/5"}));
    EXPECT_EQ(avails[3], (std::vector<std::string>{"a.ts@1/6", "b.ts@2/7"}));
}

TEST_F(AvailPlannerTest, StartsTheRotationAtTheSelectedRowInEveryDocument)
{
    params.startIndex = 2;
    // With 45 seconds c fills the first avail and a leaves 15 in the second, too few for any row.
    // Each holds one spot, so the third avail begins at traffic id 3.
    params.spotBudget = 45;
    auto avails = Avails();
    EXPECT_EQ(avails[0].front(), "c.ts@1/1");
    EXPECT_EQ(avails[1].front(), "a.ts@1/2");
    EXPECT_EQ(avails[2].front(), "b.ts@1/3");
    EXPECT_EQ(Avails()[0].front(), "c.ts@1/1");  // the next document starts over
}

struct FillCase {
    const char* what;
    std::vector<AdEntry> ads;
    std::int32_t budget;
    std::vector<std::string> firstAvail;
};

// GoogleTest finds this overload by argument type and prints the row's description instead of the
// object's bytes.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.what;
}

class AvailFillSpotFillingTest : public ScheduleDocumentWriterTest,
                                 public testing::WithParamInterface<FillCase> {};

TEST_P(AvailFillSpotFillingTest, FillsTheFirstAvail)
{
    const FillCase& c = GetParam();
    ads = c.ads;
    params.ads = ads;
    params.spotBudget = c.budget;
    EXPECT_EQ(Avails().front(), c.firstAvail) << c.what;
}

// The list is gone through again while something fits, so one 30-second row fills 60 seconds
// twice. A row may use up the rest exactly: 40 + 20 leaves 0, and c is not reached. In the
// negative case 60 - 50 = 10, then 10 + 40 = 50, which a fills again.
INSTANTIATE_TEST_SUITE_P(
    Rows, AvailFillSpotFillingTest,
    testing::Values(FillCase{"one row twice", {{"a.ts", 30}}, 60, {"a.ts@1/1", "a.ts@2/2"}},
                    FillCase{"exactly the rest ends the avail",
                             {{"a.ts", 40}, {"b.ts", 20}, {"c.ts", 5}},
                             60,
                             {"a.ts@1/1", "b.ts@2/2"}},
                    FillCase{"too long for the budget", {{"a.ts", 61}, {"b.ts", 90}}, 60, {}},
                    FillCase{"empty list", {}, 60, {}},
                    // A zero-length row always fits: it comes back on every pass until the ten are used up.
                    FillCase{"zero length",
                             {{"z.ts", 0}},
                             60,
                             {"z.ts@1/1", "z.ts@2/2", "z.ts@3/3", "z.ts@4/4", "z.ts@5/5", "z.ts@6/6",
                              "z.ts@7/7", "z.ts@8/8", "z.ts@9/9", "z.ts@10/10"}},
                    // A negative row adds its amount to the seconds left.
                    FillCase{"negative length",
                             {{"a.ts", 50}, {"n.ts", -40}},
                             60,
                             {"a.ts@1/1", "n.ts@2/2", "a.ts@3/3"}}));

TEST_F(ScheduleDocumentWriterTest, NegativeDurationsCarryTheirSign)
{
    ads = {{"n.ts", -5}};
    params.ads = ads;
    // The minus sign takes the place of the seconds' leading zero, so the length keeps its eight
    // characters.
    EXPECT_NE(Write().find(R"(adId="-5sec" spotId="n.ts" length="0000-500")"), std::string::npos);
}

TEST_F(ScheduleDocumentWriterTest, EmptyListGivesEmptyAvailsAtEveryAvailTime)
{
    ads.clear();
    params.ads = ads;
    const std::string text = Write();
    EXPECT_NE(text.find("\"2017-12-05T06:00:00+03:00\">\r\n\t\t</Avail>\r\n\t</Window>\r\n"),
              std::string::npos);
    EXPECT_EQ(Avails().size(), 24u);
}

TEST_F(AvailPlannerTest, NoAvailsWhenTheDayHasNoLength)
{
    // A length of 0 gives 0 avails, but the Program element is still written, and nothing follows
    // the closing Schedule tag, not even a line end.
    params.dayEnd = params.dayStart;
    const std::string text = Write();
    EXPECT_EQ(text.find("<Window"), std::string::npos);
    EXPECT_TRUE(text.ends_with("programStart=\"2017-12-05T06:00:00+03:00\">\r\n </Program>\r\n</Schedule>"));
}

TEST_F(ScheduleDocumentWriterTest, WindowsSpanThreePeriodsWithWholeDaysDropped)
{
    // The window of the 06:00 avail opens one period earlier, at 22:00 the day before. Three
    // periods of 8 hours make exactly 24, and with whole days dropped the duration reads as zero.
    params.period = 8 * 3600;
    const std::string text = Write();
    EXPECT_NE(text.find(R"(<Window windowStart="2017-12-04T22:00:00+03:00" windowDuration="00000000">)"),
              std::string::npos);
    EXPECT_EQ(Avails().size(), 3u);  // 06:00, 14:00, 22:00
}

TEST_F(AvailPlannerTest, AvailCountIsTheDayLengthOverThePeriodRoundedUp)
{
    params.period = 10;
    params.spotBudget = 10;
    ads = {{"a.ts", 10}};
    params.ads = ads;
    const std::string text = Write();
    std::size_t windows = 0;
    for (std::size_t at = 0; (at = text.find("<Window ", at)) != std::string::npos; ++at)
        ++windows;
    // 86,399 / 10 = 8,639.9, rounded up to 8,640. The last avail starts 8,639 x 10 = 86,390
    // seconds after 06:00:00, at 05:59:50.
    EXPECT_EQ(windows, 8640u);  // 86,399 seconds at one avail every 10
    EXPECT_NE(
        text.find(R"(<Avail availNum="8640" availInWindow="1" availStart="2017-12-06T05:59:50+03:00">)"),
        std::string::npos);
}

// What an independent XML parser reads back as the first spotId of a document; nothing when the
// document is not well-formed or no parser is installed.
std::optional<std::string> ParsedFirstSpotId(const std::string& document)
{
#ifdef _WIN32
    (void)document;
    return std::nullopt;
#else
    if (std::system("xmllint --version >/dev/null 2>&1") != 0)
        return std::nullopt;
    const test::TempDir dir;
    const std::string path = dir.Write("day.sch", document);
    // A rejected document gives a text, not nullopt, so the caller's comparison fails instead of
    // the test being skipped.
    if (std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) != 0)
        return "(not well-formed)";
    const std::string command =
        "xmllint --xpath \"string(//*[local-name()='Spot'][1]/@spotId)\" '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string value;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        value.append(buffer, n);
    pclose(pipe);
    // Just one line end is removed, and the check for empty comes first because back() needs a
    // character.
    if (!value.empty() && value.back() == '\n')
        value.pop_back();  // xmllint ends what it prints with a line end
    return value;
#endif
}

struct SpotIdCase {
    const char* name;
    const char* written;  // the attribute's bytes in the document
};

// PrintToString shows tabs and line ends in a name as escapes, which keeps the test output on one
// line.
void PrintTo(const SpotIdCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.name));
}

class ScheduleDocumentWriterSpotIdTest : public ScheduleDocumentWriterTest,
                                         public testing::WithParamInterface<SpotIdCase> {};

TEST_P(ScheduleDocumentWriterSpotIdTest, EscapesOnlyWhatWouldBreakTheDocument)
{
    const SpotIdCase& c = GetParam();
    ads = {{c.name, 10}};
    params.ads = ads;
    const std::string text = Write();
    // Including the closing quote and the next attribute makes the match cover the whole value, so
    // extra bytes at its end would fail too.
    EXPECT_NE(text.find("spotId=\"" + std::string(c.written) + "\" length="), std::string::npos)
        << text.substr(0, 600);
    const std::optional<std::string> parsed = ParsedFirstSpotId(text);
    // The byte check above has already counted by now; only the reading back is skipped.
    if (!parsed)
        GTEST_SKIP() << "no XML parser (xmllint) to read the document back";
    EXPECT_EQ(*parsed, c.name);
}

// The last row is a name that already looks like an entity. Its ampersand is escaped all the same,
// or a parser would read back a shorter name.
INSTANTIATE_TEST_SUITE_P(
    Names, ScheduleDocumentWriterSpotIdTest,
    testing::Values(
        // ' and > are legal in a double-quoted value: the bytes stay as the file's name has them.
        SpotIdCase{"it's > 30s.ts", "it's > 30s.ts"}, SpotIdCase{"a&b<c\"d.ts", "a&amp;b&lt;c&quot;d.ts"},
        // Attribute normalisation would turn these into blanks; references keep them.
        SpotIdCase{"t\tl\nc\rend.ts", "t&#9;l&#10;c&#13;end.ts"},
        SpotIdCase{"a&b<c>\"d'e\tf\ng\rh.ts", "a&amp;b&lt;c>&quot;d'e&#9;f&#10;g&#13;h.ts"},
        SpotIdCase{"&amp;.ts", "&amp;amp;.ts"}));

TEST_F(ScheduleDocumentWriterTest, NeverWritesWhatXmlCannotCarry)
{
    // XML 1.0 forbids the control character 07, and the byte FF never occurs in UTF-8. Each
    // becomes one U+FFFD, the bytes EF BF BD, so this name cannot be read back as it was.
    ads = {{std::string("bell\x07") + "\xFF.ts", 10}};
    params.ads = ads;
    EXPECT_NE(Write().find("spotId=\"bell\xEF\xBF\xBD\xEF\xBF\xBD.ts\""), std::string::npos);
}

TEST_F(ScheduleDocumentWriterTest, KeepsNonAsciiNamesAsUtf8)
{
    ads = {{"caf\xC3\xA9 \xE2\x82\xAC.ts", 10}};
    params.ads = ads;
    EXPECT_NE(Write().find("spotId=\"caf\xC3\xA9 \xE2\x82\xAC.ts\""), std::string::npos);
}

// A sink that takes a number of bytes and then fails, like a disk that fills up.
class FailingSink : public ByteSink {
public:
    explicit FailingSink(std::size_t capacity) : m_capacity(capacity) {}
    bool Write(std::string_view bytes) override
    {
        ++calls;
        // A piece that does not fit is refused whole, and m_taken stays as it was.
        if (m_taken + bytes.size() > m_capacity)
            return false;
        m_taken += bytes.size();
        return true;
    }
    int calls = 0;

private:
    std::size_t m_capacity;
    std::size_t m_taken = 0;
};

TEST_F(ScheduleDocumentWriterTest, StopsAndReportsWhenTheSinkFails)
{
    params.period = 10;  // several megabytes, so the writer hands them over in pieces
    FailingSink sink(1 << 20);
    EXPECT_FALSE(WriteScheduleDocument(sink, params));
    // Refused calls are counted too, so 1 means that the very first piece was larger than the 1
    // MiB capacity. A writer with smaller pieces would need a smaller capacity here.
    EXPECT_EQ(sink.calls, 1);  // nothing more is offered after the failure

    FailingSink roomy(std::size_t{1} << 30);
    EXPECT_TRUE(WriteScheduleDocument(roomy, params));
    // The same document takes more than one piece when there is room, which shows that the single
    // call above was an early stop.
    EXPECT_GT(roomy.calls, 1);
}

}  // namespace
}  // namespace quorlin
