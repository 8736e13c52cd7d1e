#include "adlist/RestoreAdList.h"

#include "support/FaultyFileSystem.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::TempDir;

class RestoreAdListTest : public testing::Test {
protected:
    RestoreAdListTest()
    {
        m_dir.Write("ads/media.duration", "a.ts\t30\nb.ts\t20\n");
        for (const char* name :
             {"ads/a.ts", "ads/b.ts", "ads/unlisted.ts", "other/c.ts", "bare/d.ts", "bare/e.ts"})
            m_dir.Write(name, name);
        m_dir.Write("other/media.duration", "c.ts\t45\n");
        m_dir.MakeFolder("ads/folder.ts");
    }
    std::string At(const std::string& name) const { return m_dir / name; }

    TempDir m_dir;
    test::RecordingMessages messages;
};

// Each file is taken as "Add..." would take it now, from its own folder's catalogue, and each one
// refused is said in the order of the list and left out; the selection follows its entry.
TEST_F(RestoreAdListTest, TakesEachFileAsAddWouldAndSaysWhyAnyIsLeftOut)
{
    const StoredAdList stored{{At("ads/a.ts"), At("ads/gone.ts"), At("other/c.ts"), At("ads/unlisted.ts"),
                               At("bare/d.ts"), At("bare/e.ts"), At("ads/folder.ts"), At("ads/b.ts")},
                              7};
    const RestoredAdList restored = RestoreAdList(stored, messages, FileSystem::Local());

    EXPECT_EQ(restored.list.Entries(), (std::vector<AdEntry>{{"a.ts", 30}, {"c.ts", 45}, {"b.ts", 20}}));
    EXPECT_EQ(restored.paths, (std::vector<std::string>{At("ads/a.ts"), At("other/c.ts"), At("ads/b.ts")}));
    EXPECT_EQ(restored.list.Selected(), 2u);
    // One message names every file left out, then says why, in the order of the list; a folder's
    // catalogue is said once for all its files.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "5 of the 8 media files of the ad list kept from the last run were left out:\n" +
                  At("ads/gone.ts") + "\n" + At("ads/unlisted.ts") + "\n" + At("bare/d.ts") + "\n" +
                  At("bare/e.ts") + "\n" + At("ads/folder.ts") + "\n\nMedia file '" + At("ads/gone.ts") +
                  "' does not exist!!!" +
                  "\n\nFile 'media.duration' has not info about movie 'unlisted.ts'!!!" +
                  "\n\nThere is no file with movie durations\n" + At("bare/media.duration") +
                  "\n\nFile format:\nmovie.ts\\tN\nwhere N = duration of the movie 'movie.ts' in seconds." +
                  "\n\nMedia file '" + At("ads/folder.ts") + "' is a folder!!!"});
    // Nothing is hashed: no companion is written.
    for (const char* folder : {"ads", "other", "bare"}) {
        for (const std::string& name : test::ListNames(m_dir.Path() / folder))
            EXPECT_FALSE(name.ends_with(".md5")) << name;
    }
}

// A media folder that has gone (a share offline at the start) is one message that names each of its
// files and the folder once, never a box per file in a row.
TEST_F(RestoreAdListTest, AFolderThatHasGoneIsOneMessage)
{
    const StoredAdList stored{{At("gone/a.ts"), At("ads/a.ts"), At("gone/b.ts"), At("gone/c.ts")}, 0};
    const RestoredAdList restored = RestoreAdList(stored, messages, FileSystem::Local());
    EXPECT_EQ(restored.list.Entries(), (std::vector<AdEntry>{{"a.ts", 30}}));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "3 of the 4 media files of the ad list kept from the last run were left out:\n" +
                  At("gone/a.ts") + "\n" + At("gone/b.ts") + "\n" + At("gone/c.ts") + "\n\nMedia folder '" +
                  At("gone/") + "' does not exist!!!"});
}

// The one check of "Add...": a file this user may not write, which hashing cannot open, is left
// out as "Add..." leaves it out, never kept on the air without a companion.
TEST_F(RestoreAdListTest, AFileAddWouldNotTakeIsLeftOut)
{
    test::FaultyFileSystem disk;
    disk.notWritable = "ads/b.ts";
    const RestoredAdList restored = RestoreAdList({{At("ads/a.ts"), At("ads/b.ts")}, {}}, messages, disk);
    EXPECT_EQ(restored.list.Entries(), (std::vector<AdEntry>{{"a.ts", 30}}));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Can't calculate MD5 from file '" + At("ads/b.ts") + "'"});
}

TEST_F(RestoreAdListTest, TheSelectionGoesWithARefusedEntry)
{
    const RestoredAdList restored = RestoreAdList({{At("ads/a.ts"), At("ads/gone.ts"), At("ads/b.ts")}, 1},
                                                  messages, FileSystem::Local());
    EXPECT_EQ(restored.list.Size(), 2u);
    EXPECT_EQ(restored.list.Selected(), std::nullopt);
}

}  // namespace
}  // namespace quorlin
