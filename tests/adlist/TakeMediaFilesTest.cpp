#include "adlist/TakeMediaFiles.h"

#include "support/FaultyFileSystem.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlin {
namespace {

using test::TempDir;

// What was said of each path, as texts.
std::vector<std::string> Said(TakenMediaFiles& taken)
{
    std::vector<std::string> texts;
    for (DeferredMessages& said : taken.said) {
        test::RecordingMessages one;
        said.Replay(one);
        texts.push_back(one.Texts().empty() ? "" : one.Texts().front());
    }
    return texts;
}

// The one check that "Add...", the command line and the kept list share: each refusal in its
// order, with the message it gives, and nothing hashed.
TEST(TakeMediaFilesTest, TakesWhatAddWouldTakeAndSaysWhyEachOtherIsLeftOut)
{
    const TempDir dir;
    dir.Write("ads/media.duration", "a.ts\t30\nb.ts\t20\nzero.ts\t15\nro.ts\t10\nbell\x07.ts\t5\n");
    for (const char* name : {"ads/a.ts", "ads/b.ts", "ads/unlisted.ts", "ads/ro.ts", "bare/c.ts"})
        dir.Write(name, name);
    dir.MakeFolder("ads/folder.ts");
#ifndef _WIN32
    // A link to an endless device is no file to hash, as a FIFO is not.
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "ads/zero.ts");
#endif
    test::FaultyFileSystem disk;
    disk.notWritable = "ads/ro.ts";  // this user may read it, not write it
    const std::vector<std::string> paths{
        dir / "ads/a.ts",        dir / "ads/folder.ts", dir / "ads/gone.ts",
        dir / "ads/unlisted.ts", dir / "bare/c.ts",     dir / "ads/ro.ts",
        dir / "ads/b.ts",        dir / "ads/zero.ts",   dir / "ads/bell\x07.ts"};
    TakenMediaFiles taken = TakeMediaFiles(paths, disk);

    ASSERT_EQ(taken.files.size(), 2u);
    EXPECT_EQ(taken.files[0].path, dir / "ads/a.ts");
    EXPECT_EQ(taken.files[0].entry, (AdEntry{"a.ts", 30}));
    EXPECT_EQ(taken.files[1].index, 6u);
    EXPECT_EQ(taken.files[1].entry, (AdEntry{"b.ts", 20}));
    EXPECT_EQ(taken.firstCatalogueFolder, dir / "ads/");
    const std::vector<std::string> said = Said(taken);
    const std::vector<std::string> expected{
        "",
        "Media file '" + (dir / "ads/folder.ts") + "' is a folder!!!",
        "Media file '" + (dir / "ads/gone.ts") + "' does not exist!!!",
        "File 'media.duration' has not info about movie 'unlisted.ts'!!!",
        "There is no file with movie durations\n" + (dir / "bare/media.duration") +
            "\n\nFile format:\nmovie.ts\\tN\nwhere N = duration of the movie 'movie.ts' in seconds.",
        "Can't calculate MD5 from file '" + (dir / "ads/ro.ts") + "'",
        "",
#ifdef _WIN32
        "Media file '" + (dir / "ads/zero.ts") + "' does not exist!!!",
#else
        "Can't calculate MD5 from file '" + (dir / "ads/zero.ts") + "'",
#endif
        "File name 'bell\xEF\xBF\xBD.ts' has characters that a schedule cannot hold!!!"};
    EXPECT_EQ(said, expected);
    // Nothing is hashed.
    for (const std::string& name : test::ListNames(dir.Path() / "ads"))
        EXPECT_FALSE(name.ends_with(".md5")) << name;
}

}  // namespace
}  // namespace quorlin
