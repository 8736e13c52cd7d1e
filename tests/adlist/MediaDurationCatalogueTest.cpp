#include "adlist/MediaDurationCatalogue.h"

#include "support/RecordingMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::RecordingMessages;
using test::TempDir;

class MediaDurationCatalogueTest : public testing::Test {
protected:
    // The records read from a catalogue holding these bytes, as "name=seconds".
    std::vector<std::string> Read(const std::string& bytes)
    {
        MediaDurationCatalogue catalogue;
        EXPECT_TRUE(ReadMediaDurations(m_dir.Write("media.duration", bytes), catalogue, messages,
                                       FileSystem::Local()));
        EXPECT_TRUE(messages.shown.empty());
        std::vector<std::string> records;
        for (const MovieDuration& record : catalogue.records)
            records.push_back(record.Movie + "=" + std::to_string(record.Duration));
        return records;
    }

    TempDir m_dir;
    RecordingMessages messages;
};

TEST_F(MediaDurationCatalogueTest, ReadsNameTabSecondsLinesByTheCRules)
{
    EXPECT_EQ(Read("spot1.ts\t30\r\n"
                   "spot2.ts\t 45\n"  // blank after the tab
                   "letters.ts\tabc\n"  // no digits: 0
                   "minus.ts\t-12\n"
                   "digits.ts\t25sec\n"  // reading stops at the letters
                   "big.ts\t99999999999\n"  // clamped to the 32-bit range
                   "small.ts\t-99999999999\n"
                   "a\tb\t5\n"  // a second tab belongs to the number's text
                   " lead.ts\t7\n"  // the blank is part of the name
                   "last.ts\t8"),  // no line end at the end of the file
              (std::vector<std::string>{"spot1.ts=30", "spot2.ts=45", "letters.ts=0", "minus.ts=-12",
                                        "digits.ts=25", "big.ts=2147483647", "small.ts=-2147483648", "a=0",
                                        " lead.ts=7", "last.ts=8"}));
}

TEST_F(MediaDurationCatalogueTest, SkipsLinesWithoutANameAndTabSilently)
{
    EXPECT_EQ(Read("\tno-name.ts\n"
                   "no tab at all\n"
                   "\n"
                   "ok.ts\t1\n"),
              std::vector<std::string>{"ok.ts=1"});
}

TEST_F(MediaDurationCatalogueTest, TakesAByteOrderMarkForTheStartOfTheFileAndNotOfTheFirstName)
{
    // As a Windows editor saves "UTF-8 with BOM"; only the file's first three bytes are a mark.
    EXPECT_EQ(Read("\xEF\xBB\xBFspot1.ts\t30\r\n\xEF\xBB\xBFspot2.ts\t45\r\n"),
              (std::vector<std::string>{"spot1.ts=30", "\xEF\xBB\xBFspot2.ts=45"}));
    EXPECT_EQ(Read("\xEF\xBB\xBF"), std::vector<std::string>{});
}

TEST_F(MediaDurationCatalogueTest, ReadsALongLineAsPiecesOfAtMost511Bytes)
{
    // 600 bytes with the line feed: a piece of 511 bytes without a tab (skipped), then one of 89
    // bytes that holds a tab and is read as a line of its own.
    const std::string line = std::string(511, 'x') + std::string(85, 'y') + "\t42\n";
    ASSERT_EQ(line.size(), 600u);
    EXPECT_EQ(Read(line + "next.ts\t1\n"),
              (std::vector<std::string>{std::string(85, 'y') + "=42", "next.ts=1"}));
}

TEST_F(MediaDurationCatalogueTest, DecodesNamesThatAreNotUtf8AsWindows1252)
{
    EXPECT_EQ(Read("caf\xE9.ts\t30\ncaf\xC3\xA9-2.ts\t31\n"),
              (std::vector<std::string>{"caf\xC3\xA9.ts=30", "caf\xC3\xA9-2.ts=31"}));
}

TEST_F(MediaDurationCatalogueTest, LooksNamesUpExactlyAndTakesTheFirstRecord)
{
    MediaDurationCatalogue catalogue;
    ASSERT_TRUE(ReadMediaDurations(m_dir.Write("media.duration", "Spot1.TS\t5\nspot1.ts\t30\nspot1.ts\t99\n"),
                                   catalogue, messages, FileSystem::Local()));
    std::int32_t duration = -1;
    EXPECT_TRUE(FindMovieDuration("spot1.ts", catalogue, duration, messages));
    EXPECT_EQ(duration, 30);
    EXPECT_TRUE(messages.shown.empty());

    duration = -1;
    EXPECT_FALSE(FindMovieDuration("SPOT1.ts", catalogue, duration, messages));
    EXPECT_EQ(duration, -1);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"File 'media.duration' has not info about movie 'SPOT1.ts'!!!"});
}

TEST_F(MediaDurationCatalogueTest, AnEmptyCatalogueOpensButKnowsNoMovie)
{
    EXPECT_TRUE(Read("").empty());
    MediaDurationCatalogue empty;
    std::int32_t duration = 0;
    EXPECT_FALSE(FindMovieDuration("spot1.ts", empty, duration, messages));
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(MediaDurationCatalogueTest, AMissingCatalogueExplainsTheFormat)
{
    MediaDurationCatalogue catalogue;
    const std::string path = m_dir / "media.duration";
    EXPECT_FALSE(ReadMediaDurations(path, catalogue, messages, FileSystem::Local()));
    EXPECT_TRUE(catalogue.records.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "");
    EXPECT_EQ(messages.shown[0].text,
              "There is no file with movie durations\n" + path +
                  "\n\nFile format:\nmovie.ts\\tN\nwhere N = duration of the "
                  "movie 'movie.ts' in seconds.");
}

}  // namespace
}  // namespace quorlin
