#include "adlist/RestoreAdList.h"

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
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{
            "Media file '" + At("ads/gone.ts") + "' does not exist!!!",
            "File 'media.duration' has not info about movie 'unlisted.ts'!!!",
            // Said once for the folder, not for each of its files.
            "There is no file with movie durations\n" + At("bare/media.duration") +
                "\n\nFile format:\nmovie.ts\\tN\nwhere N = duration of the movie 'movie.ts' in seconds.",
            "Media file '" + At("ads/folder.ts") + "' is a folder!!!"}));
    // Nothing is hashed: no companion is written.
    for (const char* folder : {"ads", "other", "bare"}) {
        for (const std::string& name : test::ListNames(m_dir.Path() / folder))
            EXPECT_FALSE(name.ends_with(".md5")) << name;
    }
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
