/*
 * Checks how a file's MD5 companion path is derived and what hashing leaves on disk. The table
 * tests pass the path style explicitly, so Windows and POSIX rows run on either platform. The
 * others use real files in a temporary folder: they lay out a media file, sometimes with an older
 * companion, run FillMd5 or FillMd5ForFiles, then compare the result, the recorded messages and
 * the folder's contents. Failures are provoked by a missing file, a folder in the companion's
 * place, an injected write fault or, on Windows, the read-only attribute.
 */
#include "digest/MakeMd5Command.h"
#include "digest/Md5Companion.h"
#include "digest/TCMD5.h"

#include "support/FaultyFileSystem.h"
#include "support/RecordingMd5Host.h"
#include "support/RecordingMessages.h"
#include "support/Md5sum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorlin {
namespace {

using test::Md5sumOf;
using test::ReadFile;
using test::RecordingMessages;
using test::ShownMessage;
using test::TempDir;

struct CompanionCase {
    const char* path;
    PathStyle style;
    const char* companion;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompanionCase; without it a failing row is named by raw bytes.
void PrintTo(const CompanionCase& c, std::ostream* os)
{
    *os << c.path;
}

class Md5CompanionPathTest : public testing::TestWithParam<CompanionCase> {};

// Only the last dot of the final component starts the extension: "a.part1.ts" gives "a.part1.md5",
// while in D:\a.b\spot1 the dot belongs to the folder and ".md5" is appended.
TEST_P(Md5CompanionPathTest, ReplacesTheExtensionOfTheName)
{
    EXPECT_EQ(Md5CompanionPath(GetParam().path, GetParam().style), GetParam().companion);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Md5CompanionPathTest,
    testing::Values(CompanionCase{R"(D:\ads\spot1.ts)", PathStyle::Windows, R"(D:\ads\spot1.md5)"},
                    CompanionCase{R"(D:\ads\spot1)", PathStyle::Windows, R"(D:\ads\spot1.md5)"},
                    CompanionCase{R"(D:\a.b\spot1)", PathStyle::Windows, R"(D:\a.b\spot1.md5)"},
                    CompanionCase{"a.part1.ts", PathStyle::Windows, "a.part1.md5"},
                    CompanionCase{"/srv/ads/spot1.ts", PathStyle::Posix, "/srv/ads/spot1.md5"},
                    CompanionCase{"/srv/a.b/spot1", PathStyle::Posix, "/srv/a.b/spot1.md5"},
                    CompanionCase{"/srv/ads/x\\y.ts", PathStyle::Posix, "/srv/ads/x\\y.md5"}));

TEST(FillMd5Test, WritesExactlyTheDigestBesideTheFile)
{
    TempDir dir;
    const std::string path = dir.Write("spot1.ts", "abc");
    // Longer than the 32 characters of a digest, so writing over it without truncating would leave
    // its tail behind.
    dir.Write("spot1.md5", "an older, longer companion that must go entirely");
    RecordingMessages messages;
    ASSERT_TRUE(FillMd5(path, messages, FileSystem::Local()));
    EXPECT_TRUE(messages.shown.empty());
    // The digest of "abc" as bare lower-case hex: no file name and no newline follow it.
    EXPECT_EQ(ReadFile(dir / "spot1.md5"), "900150983cd24fb0d6963f7d28e17f72");
    // The full listing also shows that no temporary file stays behind.
    EXPECT_EQ(test::ListNames(dir.Path()), (std::vector<std::string>{"spot1.md5", "spot1.ts"}));
}

// Separate FillMd5 calls do not know of each other, so the last one wins. Within one batch the
// second file is refused instead, as SharedCompanionTest expects.
TEST(FillMd5Test, FilesDifferingOnlyInExtensionShareOneCompanion)
{
    TempDir dir;
    RecordingMessages messages;
    ASSERT_TRUE(FillMd5(dir.Write("spot.ts", "abc"), messages, FileSystem::Local()));
    ASSERT_TRUE(FillMd5(dir.Write("spot.mpg", ""), messages, FileSystem::Local()));
    // This is the MD5 of empty input: an empty file is hashed like any other, and its digest has
    // replaced that of "abc".
    EXPECT_EQ(ReadFile(dir / "spot.md5"), "d41d8cd98f00b204e9800998ecf8427e");
}

struct OwnCompanionCase {
    const char* path;
    PathStyle style;
    bool own;
};

void PrintTo(const OwnCompanionCase& c, std::ostream* os)
{
    *os << c.path;
}

class OwnCompanionTest : public testing::TestWithParam<OwnCompanionCase> {};

// A file is its own companion when replacing its extension gives the same name under the style's
// case rules. On POSIX spot.MD5 leads to spot.md5, a different file; on Windows both are one. A
// name that is nothing but ".md5" counts as well.
TEST_P(OwnCompanionTest, KnowsAFileThatWouldOverwriteItself)
{
    EXPECT_EQ(IsOwnMd5Companion(GetParam().path, GetParam().style), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(Rows, OwnCompanionTest,
                         testing::Values(OwnCompanionCase{"/srv/ads/notes.md5", PathStyle::Posix, true},
                                         OwnCompanionCase{".md5", PathStyle::Posix, true},
                                         OwnCompanionCase{"/srv/ads/spot.MD5", PathStyle::Posix, false},
                                         OwnCompanionCase{"/srv/ads/spot.md5.ts", PathStyle::Posix, false},
                                         OwnCompanionCase{"/srv/ads/spot.ts", PathStyle::Posix, false},
                                         OwnCompanionCase{"/srv/x.md5/spot", PathStyle::Posix, false},
                                         OwnCompanionCase{R"(D:\ads\spot.MD5)", PathStyle::Windows, true},
                                         OwnCompanionCase{R"(D:\ads\spot.Md5)", PathStyle::Windows, true},
                                         OwnCompanionCase{R"(D:\x.md5\spot)", PathStyle::Windows, false}));

// "md5 *" in a folder that holds companions: each companion sorts among the files and would be
// hashed into itself, so that the companion of its media file no longer matched.
TEST(FillMd5Test, LeavesCompanionsAmongTheChosenFilesUnhashedAndGoesOn)
{
    TempDir dir;
    const std::string media = dir.Write("spot.m2ts", "spot payload");
    const std::string companion = dir.Write("spot.md5", Md5sumOf(media));
    const std::string notes = dir.Write("notes.md5", "the operator's notes");
    const std::string other = dir.Write("trailer.ts", "abc");
    test::RecordingMd5Host host;

    // The count covers only the files hashed, media and other; the two companions are reported in
    // the order given.
    EXPECT_EQ(FillMd5ForFiles({notes, media, companion, other}, host, FileSystem::Local()), 2u);
    EXPECT_EQ(
        host.messages.shown,
        (std::vector<ShownMessage>{
            {"Fill MD5", "File '" + notes + "' is an MD5 file itself: it is not hashed", MessageIcon::Error},
            {"Fill MD5", "File '" + companion + "' is an MD5 file itself: it is not hashed",
             MessageIcon::Error}}));
    // Had the companion been hashed into itself, it would now hold the digest of its own 32
    // characters.
    EXPECT_EQ(ReadFile(companion), Md5sumOf(media));
    EXPECT_EQ(ReadFile(notes), "the operator's notes");
    EXPECT_EQ(ReadFile(dir / "trailer.md5"), Md5sumOf(other));
}

TEST(FillMd5Test, ReportsAFileThatCannotBeHashed)
{
    TempDir dir;
    RecordingMessages messages;
    EXPECT_FALSE(FillMd5(dir / "missing.ts", messages, FileSystem::Local()));
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{"Fill MD5",
                                          "Can't calculate MD5 from file '" + (dir / "missing.ts") + "'",
                                          MessageIcon::Error}}));
    // A failed read must not leave a companion that could pass for a digest.
    EXPECT_FALSE(test::Exists(dir / "missing.md5"));
}

TEST(FillMd5Test, ReportsACompanionThatCannotBeCreatedAndLeavesTheFile)
{
    TempDir dir;
    const std::string path = dir.Write("spot1.ts", "abc");
    // A folder under the companion's name blocks it without relying on permissions, which a
    // privileged process may bypass.
    dir.MakeFolder("spot1.md5");
    RecordingMessages messages;
    EXPECT_FALSE(FillMd5(path, messages, FileSystem::Local()));
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{
                  {"Fill MD5", "Can't create MD5 file '" + (dir / "spot1.md5") + "'", MessageIcon::Error}}));
    EXPECT_EQ(ReadFile(path), "abc");
}

TEST(FillMd5Test, AFailedCompanionWriteKeepsTheOlderCompanion)
{
    TempDir dir;
    const std::string path = dir.Write("spot1.ts", "abc");
    // Not the digest of "abc", so a companion replaced despite the fault would show.
    dir.Write("spot1.md5", "0cc175b9c0f1b6a831c399e269772661");
    test::FaultyFileSystem disk;
    // The fault names only the companion, so hashing spot1.ts succeeds and the message is about
    // creating the MD5 file.
    disk.writeFault = test::FaultyFileSystem::Fault{"spot1.md5", 10};
    RecordingMessages messages;
    EXPECT_FALSE(FillMd5(path, messages, disk));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Can't create MD5 file '" + (dir / "spot1.md5") + "'"});
    EXPECT_EQ(ReadFile(dir / "spot1.md5"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(test::ListNames(dir.Path()), (std::vector<std::string>{"spot1.md5", "spot1.ts"}));
}

#ifdef _WIN32
// Windows keeps a read-only attribute apart from the permissions; a file that carries it may not
// be opened for writing, so it can neither be hashed in place nor be replaced as a companion.
class Md5CompanionReadOnlyAttributeTest : public testing::Test {
protected:
    // ASSERT_TRUE returns from this helper only: the test is marked failed but its body goes on.
    void MakeReadOnly(const std::string& path)
    {
        // Going through u8string makes the path decode the bytes as UTF-8 rather than in the
        // system code page.
        const std::filesystem::path native(std::u8string(path.begin(), path.end()));
        ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
        m_readOnly.push_back(native);
    }
    // Wine keeps the attribute as the file's permission bits, which a process run as root passes:
    // there nothing refuses the write and the test cannot show the refusal.
    bool SystemRefusesWriting(const std::string& path) const
    {
        const std::filesystem::path native(std::u8string(path.begin(), path.end()));
        // "r+b" asks for write access without truncating, so the probe leaves the contents alone.
        // It also fails on a missing file, so the file must be written first.
        std::FILE* file = _wfopen(native.c_str(), L"r+b");
        if (file)
            std::fclose(file);
        return file == nullptr;
    }
    // The body runs before the members are destroyed, so the attributes are cleared while dir
    // still holds its files. This happens after a skip or a failed assertion too.
    ~Md5CompanionReadOnlyAttributeTest() override
    {
        for (const auto& path : m_readOnly)
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder goes
    }

    TempDir dir;
    RecordingMessages messages;
    std::vector<std::filesystem::path> m_readOnly;
};

// The refusal is reported as a failure to calculate, not to create, and no companion appears.
TEST_F(Md5CompanionReadOnlyAttributeTest, AReadOnlyFileCannotBeHashed)
{
    const std::string path = dir.Write("spot1.ts", "abc");
    MakeReadOnly(path);
    if (!SystemRefusesWriting(path))
        GTEST_SKIP() << "this system lets the process write to a read-only file (Wine run as root)";
    EXPECT_FALSE(FillMd5(path, messages, FileSystem::Local()));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can't calculate MD5 from file '" + path + "'"});
    EXPECT_FALSE(test::Exists(dir / "spot1.md5"));
}

TEST_F(Md5CompanionReadOnlyAttributeTest, AReadOnlyCompanionIsNotReplaced)
{
    const std::string path = dir.Write("spot1.ts", "abc");
    // Only the companion is read-only; the media file stays writable, so hashing gets through and
    // the replacement is what fails.
    MakeReadOnly(dir.Write("spot1.md5", "0cc175b9c0f1b6a831c399e269772661"));
    if (!SystemRefusesWriting(dir / "spot1.md5"))
        GTEST_SKIP() << "this system lets the process write to a read-only file (Wine run as root)";
    EXPECT_FALSE(FillMd5(path, messages, FileSystem::Local()));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Can't create MD5 file '" + (dir / "spot1.md5") + "'"});
    EXPECT_EQ(ReadFile(dir / "spot1.md5"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(test::ListNames(dir.Path()), (std::vector<std::string>{"spot1.md5", "spot1.ts"}));
}
#endif

}  // namespace
}  // namespace quorlin
