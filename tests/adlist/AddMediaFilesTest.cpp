#include "adlist/AddMediaFiles.h"

#include "support/FaultyFileSystem.h"
#include "support/RecordingMd5Host.h"
#include "support/SlowFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::ReadFile;
using test::RecordingMd5Host;
using test::TempDir;

class AddMediaFilesTest : public testing::Test {
protected:
    AddMediaFilesTest()
    {
        m_dir.Write("ads/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts", "unknown.ts"})
            m_dir.Write(std::string("ads/") + name, name);
    }

    std::string Ad(const std::string& name) const { return m_dir / ("ads/" + name); }

    TempDir m_dir;
    AdList list;
    std::string mediaPath = "/previous/*.ts";
    RecordingMd5Host host;
};

TEST_F(AddMediaFilesTest, AppendsEachKnownFileWithItsDurationAndCompanion)
{
    list.Append({"old.ts", 5});
    list.Select(0);
    EXPECT_EQ(AddMediaFiles({Ad("b.ts"), Ad("a.ts"), Ad("b.ts")}, list, mediaPath, host, FileSystem::Local()),
              3u);
    EXPECT_EQ(list.Entries(),
              (std::vector<AdEntry>{{"old.ts", 5}, {"b.ts", 20}, {"a.ts", 30}, {"b.ts", 20}}));
    EXPECT_EQ(list.Selected(), 0u);  // the selection stays
    EXPECT_EQ(mediaPath, m_dir / "ads/*.ts");
    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_EQ(ReadFile(m_dir / "ads/a.md5"),
              "a53fd9e1cd21050c0d1c94ed8f5c332f");  // MD5 of the file's bytes "a.ts"
    EXPECT_EQ(ReadFile(m_dir / "ads/b.md5"), "b036a415ea9b0ff5677a4c98ac3c203f");  // of "b.ts"
    EXPECT_FALSE(test::Exists(m_dir / "ads/c.md5"));
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.back(), 1.0);
}

TEST_F(AddMediaFilesTest, SkipsFilesWithoutARecordAndTakesTheOthers)
{
    EXPECT_EQ(AddMediaFiles({Ad("unknown.ts"), Ad("c.ts")}, list, mediaPath, host, FileSystem::Local()), 1u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"c.ts", 45}}));
    EXPECT_EQ(host.messages.Texts(),
              std::vector<std::string>{"File 'media.duration' has not info about movie 'unknown.ts'!!!"});
    EXPECT_FALSE(test::Exists(m_dir / "ads/unknown.md5"));
}

// No ad lasts zero seconds or less: a record with such a duration (or none at all, which reads as
// zero) is refused as a missing record is, with a message naming the file and the value, and the
// file gets no companion. The first record of a file still decides, as for any lookup.
TEST_F(AddMediaFilesTest, RefusesRecordsWithADurationNoAdCanHave)
{
    m_dir.Write("ads/media.duration",
                "zero.ts\t0\nnegative.ts\t-20\nnone.ts\t\nletters.ts\tsec\nlow.ts\t-2147483648\na.ts\t1\n"
                "first.ts\t0\nfirst.ts\t30\n");
    std::vector<std::string> paths;
    for (const char* name : {"zero.ts", "negative.ts", "none.ts", "letters.ts", "low.ts", "a.ts", "first.ts"})
        paths.push_back(m_dir.Write(std::string("ads/") + name, name));
    EXPECT_EQ(AddMediaFiles(paths, list, mediaPath, host, FileSystem::Local()), 1u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"a.ts", 1}}));
    const auto refused = [](const char* name, const char* value) {
        return "File 'media.duration' gives movie '" + std::string(name) + "' a duration of " + value +
            " seconds, which no ad can have!!!";
    };
    EXPECT_EQ(host.messages.Texts(),
              (std::vector<std::string>{refused("zero.ts", "0"), refused("negative.ts", "-20"),
                                        refused("none.ts", "0"), refused("letters.ts", "0"),
                                        refused("low.ts", "-2147483648"), refused("first.ts", "0")}));
    std::vector<std::string> companions = test::ListNames(m_dir / "ads");
    std::erase_if(companions, [](const std::string& name) { return !name.ends_with(".md5"); });
    EXPECT_EQ(companions, std::vector<std::string>{"a.md5"});
}

TEST_F(AddMediaFilesTest, NoKnownFileLeavesTheListButStillMovesTheMediaPath)
{
    EXPECT_EQ(AddMediaFiles({Ad("unknown.ts"), Ad("unknown.ts")}, list, mediaPath, host, FileSystem::Local()),
              0u);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(host.messages.shown.size(), 2u);  // one message per file
    EXPECT_EQ(mediaPath, m_dir / "ads/*.ts");
}

TEST_F(AddMediaFilesTest, WithoutACatalogueNothingIsAddedAndTheMediaPathStays)
{
    const std::string first = m_dir.Write("other/a.ts", "a");
    const std::string second = m_dir.Write("other/b.ts", "b");
    EXPECT_EQ(AddMediaFiles({first, second}, list, mediaPath, host, FileSystem::Local()), 0u);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(mediaPath, "/previous/*.ts");
    ASSERT_EQ(host.messages.shown.size(), 1u);  // the catalogue's message, once for its folder
    EXPECT_TRUE(host.messages.shown[0].text.starts_with("There is no file with movie durations\n" +
                                                        (m_dir / "other/media.duration") + "\n"));
    EXPECT_FALSE(test::Exists(m_dir / "other/a.md5"));
}

// Files from several folders (the command line can name them) each take their duration from the
// media.duration of their own folder, never from the first file's; a folder without a catalogue
// leaves out only its own files. The media path is the first folder whose catalogue was read.
TEST_F(AddMediaFilesTest, EachFileTakesItsDurationFromItsOwnFolder)
{
    m_dir.Write("other/media.duration", "x.ts\t15\na.ts\t99\n");
    const std::string x = m_dir.Write("other/x.ts", "x");
    const std::string lost = m_dir.Write("none/y.ts", "y");
    EXPECT_EQ(AddMediaFiles({lost, x, Ad("a.ts"), m_dir.Write("none/z.ts", "z")}, list, mediaPath, host,
                            FileSystem::Local()),
              2u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"x.ts", 15}, {"a.ts", 30}}));
    EXPECT_EQ(mediaPath, m_dir / "other/*.ts");
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_TRUE(host.messages.shown[0].text.starts_with("There is no file with movie durations\n" +
                                                        (m_dir / "none/media.duration") + "\n"));
}

// An entry stands for a file with its companion: one whose companion could not be written is left
// out after its message, and the others are still taken.
TEST_F(AddMediaFilesTest, AFileWhoseCompanionCannotBeWrittenIsLeftOut)
{
    m_dir.MakeFolder("ads/a.md5");
    EXPECT_EQ(AddMediaFiles({Ad("a.ts"), Ad("b.ts")}, list, mediaPath, host, FileSystem::Local()), 1u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"b.ts", 20}}));
    EXPECT_EQ(host.messages.Texts(),
              std::vector<std::string>{"Can't create MD5 file '" + (m_dir / "ads/a.md5") + "'"});
    EXPECT_TRUE(test::Exists(m_dir / "ads/b.md5"));
}

TEST_F(AddMediaFilesTest, AMediaFileThatBecomesUnreadableGetsNoCompanionAndIsLeftOut)
{
    m_dir.Write("ads/b.ts", std::string(3 << 20, 'b'));
    m_dir.Write("ads/b.md5", "0cc175b9c0f1b6a831c399e269772661");
    test::FaultyFileSystem disk;  // the medium fails a megabyte into b.ts
    disk.readFault = test::FaultyFileSystem::Fault{"ads/b.ts", 1 << 20};
    EXPECT_EQ(AddMediaFiles({Ad("a.ts"), Ad("b.ts"), Ad("c.ts")}, list, mediaPath, host, disk), 2u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"a.ts", 30}, {"c.ts", 45}}));
    EXPECT_EQ(host.messages.Texts(),
              std::vector<std::string>{"Can't calculate MD5 from file '" + Ad("b.ts") + "'"});
    EXPECT_EQ(ReadFile(m_dir / "ads/b.md5"), "0cc175b9c0f1b6a831c399e269772661");  // the older one, untouched
    EXPECT_TRUE(test::Exists(m_dir / "ads/c.md5"));
}

// The files are hashed several at a time, but every message comes in the order of the files,
// whichever step it comes from.
TEST_F(AddMediaFilesTest, MessagesComeInTheOrderOfTheFiles)
{
    const std::string bell = std::string("bell\x07") + ".ts";
    m_dir.Write("ads/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n" + bell + "\t10\n");
    m_dir.Write("ads/a.ts", std::string(6 << 20, 'a'));  // the largest, and it fails late
    m_dir.MakeFolder("ads/b.md5");
    test::FaultyFileSystem disk;
    disk.readFault = test::FaultyFileSystem::Fault{"ads/a.ts", 5 << 20};
    EXPECT_EQ(AddMediaFiles({Ad("a.ts"), Ad("unknown.ts"), Ad("b.ts"), Ad(bell), Ad("c.ts")}, list, mediaPath,
                            host, disk),
              1u);
    EXPECT_EQ(host.messages.Texts(),
              (std::vector<std::string>{
                  "Can't calculate MD5 from file '" + Ad("a.ts") + "'",
                  "File 'media.duration' has not info about movie 'unknown.ts'!!!",
                  "Can't create MD5 file '" + (m_dir / "ads/b.md5") + "'",
                  "File name 'bell\xEF\xBF\xBD.ts' has characters that a schedule cannot hold!!!"}));
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"c.ts", 45}}));
    EXPECT_EQ(ReadFile(m_dir / "ads/c.md5"), "e042dd634a344389d33f929149bd6a57");  // of "c.ts"
}

// A stop while the files are hashed leaves out the file it cut short, keeps the ones done and the
// selection, and says so; the paths of the entries added come back for the window to keep.
TEST_F(AddMediaFilesTest, AFileAStopKeptFromBeingHashedIsNotAdded)
{
    m_dir.Write("ads/b.ts", std::string(1 << 20, 'b'));
    list.Append({"old.ts", 5});
    list.Select(0);
    test::SlowFileSystem disk("ads/b.ts");
    host.stopWhenWaitingFor = Ad("b.ts");
    std::vector<std::string> added;
    EXPECT_EQ(
        AddMediaFiles({Ad("a.ts"), Ad("b.ts")}, list, mediaPath, host, disk, MediaCompanions::Write, &added),
        1u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"old.ts", 5}, {"a.ts", 30}}));
    EXPECT_EQ(list.Selected(), 0u);
    EXPECT_EQ(added, std::vector<std::string>{Ad("a.ts")});
    EXPECT_EQ(host.messages.Texts(),
              std::vector<std::string>{"Stopped: 1 of the 2 files chosen was not hashed and not added."});
    EXPECT_TRUE(test::Exists(m_dir / "ads/a.md5"));
    EXPECT_FALSE(test::Exists(m_dir / "ads/b.md5"));
}

#ifndef _WIN32
// Windows file names hold neither control characters nor bytes outside Unicode.
TEST_F(AddMediaFilesTest, RefusesNamesAScheduleCannotHoldAndTakesTheRest)
{
    const std::string bell = std::string("bell\x07") + ".ts";
    const std::string latin1 = "caf\xE9.ts";  // not UTF-8: a POSIX name can be any bytes
    m_dir.Write("ads/media.duration", "a.ts\t30\n" + bell + "\t10\ncaf\xC3\xA9.ts\t10\n");
    EXPECT_EQ(AddMediaFiles({Ad(bell), Ad(latin1), Ad("a.ts")}, list, mediaPath, host, FileSystem::Local()),
              1u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{"a.ts", 30}}));
    EXPECT_EQ(host.messages.Texts(),
              (std::vector<std::string>{
                  "File name 'bell\xEF\xBF\xBD.ts' has characters that a schedule cannot hold!!!",
                  "File name 'caf\xEF\xBF\xBD.ts' has characters that a schedule cannot hold!!!"}));
}
#endif

TEST_F(AddMediaFilesTest, TakesNamesWithXmlSpecialCharactersAndNonAsciiLetters)
{
#ifdef _WIN32
    const std::string name = "Caf\xC3\xA9 & 'Bar' 1.ts";  // < > and " are not allowed in Windows names
#else
    const std::string name = "Caf\xC3\xA9 & <Bar> \"1\".ts";
#endif
    m_dir.Write("ads/" + name, "x");
    m_dir.Write("ads/media.duration", name + "\t15\n");
    EXPECT_EQ(AddMediaFiles({Ad(name)}, list, mediaPath, host, FileSystem::Local()), 1u);
    EXPECT_EQ(list.Entries(), (std::vector<AdEntry>{{name, 15}}));
}

}  // namespace
}  // namespace quorlin
