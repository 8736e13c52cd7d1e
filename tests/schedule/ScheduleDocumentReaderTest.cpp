/*
 * Feeds byte strings to ScheduleDocumentReader::Read and checks what comes back: the tree of
 * programs, windows, avails and spots, the line of each element, the strays, and for broken input
 * the error with its line. Short literals cover the odd cases; the golden schedule and the
 * writer's own output serve as real documents. The last test reads the same written bytes by two
 * routes and holds both to one result.
 */
#include "schedule/ScheduleDocumentReader.h"

#include "schedule/ScheduleDocumentWriter.h"
#include "support/DocumentDifference.h"
#include "support/GoldenSchedule.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

TEST(ScheduleDocumentReaderTest, ReadsTheGoldenScheduleWithTheLinesOfItsElements)
{
    const ScheduleReadResult read = ScheduleDocumentReader::Read(test::ReadFile(test::kGoldenSchedulePath));
    ASSERT_TRUE(read.ok) << read.error;
    const ScheduleDocument& document = read.document;
    EXPECT_EQ(document.declaration.Value("encoding"), "utf-8");
    EXPECT_EQ(document.root.name, "Schedule");
    EXPECT_EQ(document.root.line, 2);
    EXPECT_EQ(document.root.Value("begDateTime"), "2017-12-05T06:00:00+03:00");
    // The sizes are asserted rather than expected because the lines below index into these
    // vectors.
    ASSERT_EQ(document.programs.size(), 1u);
    const auto& windows = document.programs[0].windows;
    ASSERT_EQ(windows.size(), 24u);
    EXPECT_TRUE(document.strays.empty());
    // Lines as counted by hand in the file: windows of two, two and one spot repeat.
    EXPECT_EQ(windows[0].node.line, 4);
    EXPECT_EQ(windows[0].avails[0].node.line, 5);
    EXPECT_EQ(windows[0].avails[0].spots[1].node.line, 7);
    EXPECT_EQ(windows[1].node.line, 10);
    // c.ts takes 45 of the avail's 60 seconds, and neither a.ts (30) nor b.ts (20) fits into the
    // 15 left.
    EXPECT_EQ(windows[2].avails[0].spots.size(), 1u);
    EXPECT_EQ(windows[2].avails[0].spots[0].node.Value("spotId"), "c.ts");
    // A window with two spots takes six lines and one with a single spot five: 4, 10, 16, then 21.
    EXPECT_EQ(windows[3].node.line, 21);
}

TEST(ScheduleDocumentReaderTest, ResolvesEntitiesInValues)
{
    // The tab comes as a numeric reference because a literal one in an attribute would be
    // normalised to a blank.
    const ScheduleReadResult read =
        ScheduleDocumentReader::Read("<Schedule><Program><Window><Avail><Spot spotId=\"a&amp;b "
                                     "&quot;c&quot;&#9;.ts\"/></Avail></Window></Program></Schedule>");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.document.programs[0].windows[0].avails[0].spots[0].node.Value("spotId"), "a&b \"c\"\t.ts");
}

TEST(ScheduleDocumentReaderTest, KeepsWhatIsOutOfPlaceWithItsLine)
{
    const ScheduleReadResult read = ScheduleDocumentReader::Read(
        "<Schedule>\r\n <Program>\r\n  <Note/>\r\n  <Window><Avail>text<Spot><x/></Spot></Avail></Window>\r\n"
        " </Program>\r\n</Schedule>");
    ASSERT_TRUE(read.ok);
    // Strays from different depths land in one list in document order, while the blanks and line
    // ends between elements are not counted as text.
    ASSERT_EQ(read.document.strays.size(), 3u);
    EXPECT_EQ(read.document.strays[0].name, "Note");
    EXPECT_EQ(read.document.strays[0].line, 3);
    EXPECT_EQ(read.document.strays[1].name, "#text");
    EXPECT_EQ(read.document.strays[2].name, "x");
    EXPECT_EQ(read.document.strays[2].line, 4);
    // The stray child does not cost the Spot its place in the tree.
    EXPECT_EQ(read.document.programs[0].windows[0].avails[0].spots.size(), 1u);
}

TEST(ScheduleDocumentReaderTest, NamesTheLineWhereTheDocumentBreaks)
{
    struct Case {
        const char* bytes;
        int line;
    };
    for (const Case& c : {
             Case{"<Schedule>\r\n <Program>\r\n</Schedule>", 3},  // Program never closed
             Case{"<Schedule a=\"1\" b=\"2\">\r\n\r\n<", 3},  // cut off in a tag
             Case{"<?xml version=\"1.0\"?>\r\n<Schedule><Program></Schedule>", 2},  // crossed tags
             Case{"", 0},  // nothing at all
         }) {
        const ScheduleReadResult read = ScheduleDocumentReader::Read(c.bytes);
        EXPECT_FALSE(read.ok) << c.bytes;
        EXPECT_FALSE(read.error.empty());
        // A line of 0 marks the case with no line to name; only its failure and error text are
        // checked.
        if (c.line > 0) {
            EXPECT_EQ(read.errorLine, c.line) << c.bytes;
        }
    }
}

// What the writer writes is read by the scanner of its form; the same bytes with a comment after
// the root, which leaves that form, by libxml2. Both must give the same document.
TEST(ScheduleDocumentReaderTest, TheWrittenFormReadsAsTheConformingParserReadsIt)
{
    struct Case {
        const char* name;
        std::vector<AdEntry> ads;
        std::string zoneId;
    };
    for (const Case& c : {
             Case{"the golden schedule's ads", {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}}, "0295"},
             Case{"names with every escape",
                  {{"a&b<c>\"d'\te\nf\rg.ts", 20}, {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5.ts", 10}},
                  "0a9F"},
             Case{"no ads", {}, "0295"},
             Case{"a zone ID to be escaped", {{"a.ts", 30}}, "<&>"},
         }) {
        ScheduleDocumentParams params;
        params.zoneId = c.zoneId;
        params.networkName = "VORN";
        params.zoneSuffix = "+03:00";
        params.dayStart = 1512442800;  // 2017-12-05 06:00 Moscow
        // Six hours at one avail every 1800 seconds make 12 avails, enough for the leading ad to
        // come round again.
        params.dayEnd = params.dayStart + Instant{6} * 3600;
        params.period = 1800;
        params.spotBudget = 60;
        params.ads = c.ads;
        std::string bytes;
        StringSink sink(bytes);
        ASSERT_TRUE(WriteScheduleDocument(sink, params));

        const ScheduleReadResult scanned = ScheduleDocumentReader::Read(bytes);
        const ScheduleReadResult parsed = ScheduleDocumentReader::Read(bytes + "<!-- -->");
        ASSERT_TRUE(scanned.ok && parsed.ok) << c.name << ": " << scanned.error << parsed.error;
        // Without these two checks both reads could take the same route, and the comparison below
        // would prove nothing.
        EXPECT_TRUE(scanned.inWrittenForm) << c.name;
        EXPECT_FALSE(parsed.inWrittenForm) << c.name;
        EXPECT_EQ(test::DocumentDifference(scanned.document, parsed.document), "") << c.name;
    }
}

}  // namespace
}  // namespace quorlin
