// The machine's file system against odd names and odd files: names at the file system's limit,
// files that are not regular files, and runs that share a folder.
#include "common/FileSystem.h"
#include "common/LocalFolderLock.h"
#include "common/TemporaryName.h"

#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlin {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

std::string Native(const fs::path& path)
{
    return path.string();
}

TEST(TemporaryFileNameTest, IsHiddenBesideTheTargetAndEndsInTmp)
{
    EXPECT_EQ(Native(TemporaryFileName("20171205-0295-VORN-1.sch", 0x0a1b2c3d, 255)),
              ".20171205-0295-VORN-1.sch.0a1b2c3d.tmp");
    EXPECT_EQ(Native(TemporaryFileName("a", 0xffffffff, 255)), ".a.ffffffff.tmp");
}

struct LimitCase {
    std::size_t nameLength;
    std::size_t limit;
    std::size_t expectedLength;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.nameLength << " in " << c.limit;
}

class TemporaryNameLimitTest : public testing::TestWithParam<LimitCase> {};

// The tag takes 14 bytes; a name that leaves less room is cut from its end.
TEST_P(TemporaryNameLimitTest, StaysWithinTheLimit)
{
    const std::string name(GetParam().nameLength, 'n');
    const std::string temporary = Native(TemporaryFileName(name, 0x12345678, GetParam().limit));
    EXPECT_EQ(temporary.size(), GetParam().expectedLength);
    EXPECT_EQ(temporary, "." + name.substr(0, GetParam().expectedLength - 14) + ".12345678.tmp");
    EXPECT_TRUE(IsTemporaryFileName(temporary));
}

INSTANTIATE_TEST_SUITE_P(Rows, TemporaryNameLimitTest,
                         testing::Values(LimitCase{241, 255, 255}, LimitCase{242, 255, 255},
                                         LimitCase{255, 255, 255}, LimitCase{200, 255, 214},
                                         LimitCase{143, 143, 143}, LimitCase{10, 20, 20}));

#ifndef _WIN32  // the names are bytes here; Windows counts UTF-16 units
TEST(TemporaryFileNameTest, NeverCutsACharacterInTwo)
{
    // 120 two-byte letters: 240 bytes, of which 241 fit, so the cut falls inside the 121st byte pair.
    std::string name;
    for (int i = 0; i < 121; ++i)
        name += "\xc3\xa9";
    const std::string temporary = Native(TemporaryFileName(name, 0, 255));
    EXPECT_EQ(temporary, "." + name.substr(0, 240) + ".00000000.tmp");
}
#endif

TEST(TemporaryFileNameTest, RecognisesOnlyItsOwnPattern)
{
    for (const char* name : {".a.0123abcd.tmp", ".spot.md5.ffffffff.tmp", "..00000000.tmp.x.00000000.tmp"})
        EXPECT_TRUE(IsTemporaryFileName(name)) << name;
    for (const char* name :
         {"a.0123abcd.tmp", "..0123abcd.tmp", ".a.0123ABCD.tmp", ".a.0123abc.tmp", ".a.0123abcde.tmp",
          ".a.0123abcd.tmp~", ".a.0123abcd.TMP", ".a-0123abcd.tmp", "notes.tmp", ".quorlin.lock"})
        EXPECT_FALSE(IsTemporaryFileName(name)) << name;
}

// Every name the file system takes can be written, up to its limit of 255 bytes: the temporary
// file beside it must fit as well.
TEST(LocalFileSystemTest, WritesFilesWithNamesUpToTheLimit)
{
#ifdef _WIN32
    GTEST_SKIP() << "a full path past MAX_PATH needs the long-path prefix, which the file code does not add";
#endif
    TempDir dir;
    for (const std::size_t length : {200, 241, 242, 250, 255}) {
        const std::string target = dir / std::string(length, 'c');
        std::unique_ptr<OutputFile> file = FileSystem::Local().CreateOutput(target);
        ASSERT_TRUE(file) << length;
        ASSERT_TRUE(file->Write("payload") && file->Commit()) << length;
        EXPECT_EQ(ReadFile(target), "payload") << length;
    }
    EXPECT_EQ(test::ListNames(dir.Path()).size(), 5u);  // no temporary file left
}

#ifndef _WIN32

class SpecialFileTest : public testing::Test {
protected:
    TempDir m_dir;
};

// A FIFO that no one writes to would block the open, or the first read, for ever; a device such
// as /dev/zero never ends. Neither is read: both count as files that cannot be opened.
TEST_F(SpecialFileTest, OpensOnlyRegularFiles)
{
    const std::string fifo = m_dir / "spot.ts";
    ASSERT_TRUE(test::MakeFifo(fifo));
    const test::FifoUnblocker unblocker(fifo, "bytes from the FIFO");
    fs::create_symlink("/dev/zero", m_dir.Path() / "zero.ts");
    fs::create_symlink("/dev/null", m_dir.Path() / "null.ts");
    fs::create_directory(m_dir.Path() / "folder.ts");
    for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadUpdate}) {
        for (const char* name : {"spot.ts", "zero.ts", "null.ts", "folder.ts"})
            EXPECT_FALSE(FileSystem::Local().OpenInput(m_dir / name, mode)) << name;
    }
}

TEST_F(SpecialFileTest, ReadsRegularFilesAndLinksToThemWhole)
{
    const std::string path = m_dir.Write("spot.ts", "spot payload");
    fs::create_symlink(path, m_dir.Path() / "link.ts");
    for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadUpdate}) {
        for (const char* name : {"spot.ts", "link.ts"}) {
            const std::unique_ptr<InputFile> file = FileSystem::Local().OpenInput(m_dir / name, mode);
            ASSERT_TRUE(file) << name;
            char buffer[64];
            EXPECT_EQ(file->Read(buffer, sizeof buffer), 12) << name;
            EXPECT_EQ(file->Read(buffer, sizeof buffer), 0) << name;
            EXPECT_EQ(file->Size(), 12u);
        }
    }
}

#endif

class FolderLockTest : public testing::Test {
protected:
    // A leftover of a killed run, last written the given time ago.
    void Leftover(const std::string& name, std::chrono::minutes age) const
    {
        fs::last_write_time(m_dir.Write(name, "half a schedule"), fs::file_time_type::clock::now() - age);
    }

    TempDir m_dir;
};

TEST_F(FolderLockTest, OneRunAtATimeHoldsAFolder)
{
    FileSystem& local = FileSystem::Local();
    FolderLockAttempt first = local.LockFolder(m_dir / "");
    ASSERT_EQ(first.state, FolderLockState::Held);
    EXPECT_EQ(local.LockFolder(m_dir / "").state, FolderLockState::Busy);
    EXPECT_EQ(local.LockFolder(m_dir.MakeFolder("other")).state, FolderLockState::Held);
    first.lock.reset();
    EXPECT_EQ(local.LockFolder(m_dir / "").state, FolderLockState::Held);
    // The lock file is hidden and is neither a schedule nor a companion.
    EXPECT_EQ(test::ListNames(m_dir.Path()), (std::vector<std::string>{".quorlin.lock", "other"}));
}

TEST_F(FolderLockTest, AFolderThatCannotHoldTheLockFileIsNotLocked)
{
    EXPECT_EQ(FileSystem::Local().LockFolder(m_dir / "missing/").state, FolderLockState::NotTaken);
}

// Under the lock no run of this program writes there, so a temporary file of its own pattern that
// has not changed for an hour is a leftover of a killed run. Anything else stays.
TEST_F(FolderLockTest, TheHolderRemovesStaleTemporaryFilesOfItsOwnOnly)
{
    Leftover(".20171205-0295-VORN-1.sch.0123abcd.tmp", std::chrono::minutes(120));
    Leftover(".20171205-0295-VORN-1.md5.89abcdef.tmp", std::chrono::minutes(61));
    Leftover(".20171206-0295-VORN-1.sch.00000001.tmp", std::chrono::minutes(5));  // may still be written
    Leftover("notes.tmp", std::chrono::minutes(120));
    Leftover(".notes.0123ABCD.tmp", std::chrono::minutes(120));
    Leftover("20171205-0295-VORN-1.sch", std::chrono::minutes(120));
    m_dir.MakeFolder(".folder.0123abcd.tmp");
#ifndef _WIN32
    fs::create_symlink("20171205-0295-VORN-1.sch", m_dir.Path() / ".link.0123abcd.tmp");
#else
    m_dir.Write(".link.0123abcd.tmp", "");  // stands in for the link, which needs a privilege there
#endif

    const FolderLockAttempt lock = FileSystem::Local().LockFolder(m_dir / "");
    ASSERT_EQ(lock.state, FolderLockState::Held);
    EXPECT_EQ(test::ListNames(m_dir.Path()),
              (std::vector<std::string>{".20171206-0295-VORN-1.sch.00000001.tmp", ".folder.0123abcd.tmp",
                                        ".link.0123abcd.tmp", ".notes.0123ABCD.tmp", ".quorlin.lock",
                                        "20171205-0295-VORN-1.sch", "notes.tmp"}));
}

TEST_F(FolderLockTest, ABusyFolderIsLeftAsItIs)
{
    const FolderLockAttempt holder = FileSystem::Local().LockFolder(m_dir / "");
    Leftover(".a.sch.0123abcd.tmp", std::chrono::minutes(120));
    EXPECT_EQ(FileSystem::Local().LockFolder(m_dir / "").state, FolderLockState::Busy);
    EXPECT_TRUE(test::Exists(m_dir / ".a.sch.0123abcd.tmp"));
}

}  // namespace
}  // namespace quorlin
