// The machine's file system against odd names and odd files: names at the file system's limit,
// files that are not regular files, and runs that share a folder.
#include "common/FileSystem.h"
#include "common/LocalFolderLock.h"
#include "common/TemporaryName.h"

#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorlin {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

std::string Native(const fs::path& path)
{
    return path.string();
}

TEST(TemporaryFileNameTest, IsHiddenLedByTheProgramsNameAndEndsInTmp)
{
    EXPECT_EQ(Native(TemporaryFileName("20171205-0295-VORN-1.sch", 0x0a1b2c3d, 255)),
              ".quorlin-0a1b2c3d-20171205-0295-VORN-1.sch.tmp");
    EXPECT_EQ(Native(TemporaryFileName("a", 0xffffffff, 255)), ".quorlin-ffffffff-a.tmp");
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

// The tag takes 22 bytes; a name that leaves less room is cut from its end.
TEST_P(TemporaryNameLimitTest, StaysWithinTheLimit)
{
    const std::string name(GetParam().nameLength, 'n');
    const std::string temporary = Native(TemporaryFileName(name, 0x12345678, GetParam().limit));
    EXPECT_EQ(temporary.size(), GetParam().expectedLength);
    EXPECT_EQ(temporary, ".quorlin-12345678-" + name.substr(0, GetParam().expectedLength - 22) + ".tmp");
    EXPECT_TRUE(IsTemporaryFileName(temporary));
}

INSTANTIATE_TEST_SUITE_P(Rows, TemporaryNameLimitTest,
                         testing::Values(LimitCase{233, 255, 255}, LimitCase{234, 255, 255},
                                         LimitCase{255, 255, 255}, LimitCase{200, 255, 222},
                                         LimitCase{143, 143, 143}, LimitCase{10, 30, 30}));

#ifndef _WIN32  // the names are bytes here; Windows counts UTF-16 units
TEST(TemporaryFileNameTest, NeverCutsACharacterInTwo)
{
    // 117 two-byte letters: 234 bytes, of which 233 fit, so the cut falls inside the last byte pair.
    std::string name;
    for (int i = 0; i < 117; ++i)
        name += "\xc3\xa9";
    const std::string temporary = Native(TemporaryFileName(name, 0, 255));
    EXPECT_EQ(temporary, ".quorlin-00000000-" + name.substr(0, 232) + ".tmp");
}
#endif

TEST(TemporaryFileNameTest, RecognisesOnlyItsOwnPattern)
{
    for (const char* name : {".quorlin-0123abcd-a.tmp", ".quorlin-ffffffff-spot.md5.tmp",
                             ".quorlin-00000000-.quorlin-00000000-x.tmp.tmp"})
        EXPECT_TRUE(IsTemporaryFileName(name)) << name;
    for (const char* name :
         {"quorlin-0123abcd-a.tmp", ".quorlin-0123abcd-.tmp", ".quorlin-0123ABCD-a.tmp",
          ".quorlin-0123abc-a.tmp", ".quorlin-0123abcde-a.tmp", ".quorlin-0123abcd-a.tmp~",
          ".quorlin-0123abcd-a.TMP", ".quorlin-0123abcd.a.tmp", ".thesis.docx.0badcafe.tmp",
          ".a.sch.0123abcd.tmp", "notes.tmp", ".quorlin.lock"})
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

class LocalFileSystemSpecialFileTest : public testing::Test {
protected:
    TempDir m_dir;
};

// A FIFO that no one writes to would block the open, or the first read, for ever; a device such
// as /dev/zero never ends. Neither is read: both count as files that cannot be opened.
TEST_F(LocalFileSystemSpecialFileTest, OpensOnlyRegularFiles)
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

TEST_F(LocalFileSystemSpecialFileTest, ReadsRegularFilesAndLinksToThemWhole)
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

class LocalFileSystemFolderLockTest : public testing::Test {
protected:
    // A leftover of a killed run, last written the given time ago.
    void Leftover(const std::string& name, std::chrono::minutes age) const
    {
        fs::last_write_time(m_dir.Write(name, "half a schedule"), fs::file_time_type::clock::now() - age);
    }

    TempDir m_dir;
};

TEST_F(LocalFileSystemFolderLockTest, OneRunAtATimeHoldsAFolderAndLeavesNothingThere)
{
    FileSystem& local = FileSystem::Local();
    FolderLockAttempt first = local.LockFolder(m_dir / "");
    ASSERT_EQ(first.state, FolderLockState::Held);
    EXPECT_EQ(local.LockFolder(m_dir / "").state, FolderLockState::Busy);
    FolderLockAttempt other = local.LockFolder(m_dir.MakeFolder("other"));
    EXPECT_EQ(other.state, FolderLockState::Held);
    // While held, the lock file is hidden and is neither a schedule nor a companion.
    EXPECT_EQ(test::ListNames(m_dir.Path()), (std::vector<std::string>{".quorlin.lock", "other"}));
    first.lock.reset();
    other.lock.reset();
    EXPECT_EQ(test::ListNames(m_dir.Path()), (std::vector<std::string>{"other"}));
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "other").empty());
    EXPECT_EQ(local.LockFolder(m_dir / "").state, FolderLockState::Held);
}

TEST_F(LocalFileSystemFolderLockTest, AFolderThatCannotHoldTheLockFileIsNotLocked)
{
    EXPECT_EQ(FileSystem::Local().LockFolder(m_dir / "missing/").state, FolderLockState::NotTaken);
}

// Whatever is planted under the lock file's name, a run either holds the lock or is refused with a
// reason: running unlocked would let two runs mix their days in one folder.
TEST_F(LocalFileSystemFolderLockTest, APlantedLockFileThatCannotBeLockedRefusesTheRun)
{
    m_dir.MakeFolder("folder/.quorlin.lock");
#ifndef _WIN32  // a link needs a privilege on Windows
    m_dir.MakeFolder("linked");
    m_dir.Write("elsewhere", "");
    fs::create_symlink(m_dir / "elsewhere", m_dir.Path() / "linked/.quorlin.lock");
    m_dir.MakeFolder("dangling");
    fs::create_symlink(m_dir / "nothing", m_dir.Path() / "dangling/.quorlin.lock");
#endif
    for (const char* folder : {"folder/", "linked/", "dangling/"}) {
        if (!test::Exists(m_dir / folder))
            continue;
        const FolderLockAttempt attempt = FileSystem::Local().LockFolder(m_dir / folder);
        EXPECT_EQ(attempt.state, FolderLockState::Refused) << folder;
        EXPECT_NE(attempt.reason.find(".quorlin.lock"), std::string::npos) << attempt.reason;
    }
}

// The holder removes the lock file while it still holds it. A run that opened that file just
// before gets its lock only after it is gone; it must see that the name no longer leads to it and
// lock the new file instead, or two runs would both hold the folder.
TEST_F(LocalFileSystemFolderLockTest, ARunThatLocksARemovedLockFileTakesTheNewOne)
{
    FolderLockAttempt first = FileSystem::Local().LockFolder(m_dir / "");
    ASSERT_EQ(first.state, FolderLockState::Held);
    int opened = 0;
    const FolderLockAttempt second = LockLocalFolder(m_dir.Path(), [&] {
        if (++opened == 1)
            first.lock.reset();  // lets go of the file that the second run has just opened
    });
    EXPECT_EQ(second.state, FolderLockState::Held);
#ifndef _WIN32
    // The name went with the removal: the second run found that out and opened the new file. (Where
    // a removed file keeps its name until the last run lets go of it, as under Wine, the name still
    // leads to the locked file and one open is enough.)
    EXPECT_EQ(opened, 2);
#endif
    EXPECT_EQ(FileSystem::Local().LockFolder(m_dir / "").state, FolderLockState::Busy);
}

// Under the lock no run of this program writes there, so a temporary file that only this program
// makes, for a schedule or a companion, of this user, unchanged for an hour, is a leftover of a
// killed run. Anything else stays: other programs' temporary files, other users', younger ones.
TEST_F(LocalFileSystemFolderLockTest, TheHolderRemovesStaleTemporaryFilesOfItsOwnOnly)
{
    Leftover(".quorlin-0123abcd-20171205-0295-VORN-1.sch.tmp", std::chrono::minutes(120));
    Leftover(".quorlin-89abcdef-20171205-0295-VORN-1.md5.tmp", std::chrono::minutes(61));
    Leftover(".quorlin-00000001-20171206-0295-VORN-1.sch.tmp", std::chrono::minutes(5));  // may be written
    Leftover(".quorlin-0123abcd-media.rules.tmp", std::chrono::minutes(120));  // not for a schedule
    Leftover(".thesis.docx.0badcafe.tmp", std::chrono::minutes(120));
    Leftover(".20171205-0295-VORN-1.sch.0123abcd.tmp", std::chrono::minutes(120));  // anyone's name
    Leftover("notes.tmp", std::chrono::minutes(120));
    Leftover("20171205-0295-VORN-1.sch", std::chrono::minutes(120));
    m_dir.MakeFolder(".quorlin-0123abcd-folder.sch.tmp");
#ifndef _WIN32
    fs::create_symlink("20171205-0295-VORN-1.sch", m_dir.Path() / ".quorlin-0123abcd-link.sch.tmp");
    if (geteuid() == 0) {  // another user's file: only a privileged user can make one
        Leftover(".quorlin-0123abcd-nobodys.sch.tmp", std::chrono::minutes(120));
        ASSERT_EQ(chown((m_dir / ".quorlin-0123abcd-nobodys.sch.tmp").c_str(), 65534, 65534), 0);
    }
#endif

    std::vector<std::string> before = test::ListNames(m_dir.Path());
    std::erase(before, ".quorlin-0123abcd-20171205-0295-VORN-1.sch.tmp");
    std::erase(before, ".quorlin-89abcdef-20171205-0295-VORN-1.md5.tmp");
    FolderLockAttempt lock = FileSystem::Local().LockFolder(m_dir / "");
    ASSERT_EQ(lock.state, FolderLockState::Held);
    lock.lock.reset();
    EXPECT_EQ(test::ListNames(m_dir.Path()), before);
}

TEST_F(LocalFileSystemFolderLockTest, ABusyFolderIsLeftAsItIs)
{
    const FolderLockAttempt holder = FileSystem::Local().LockFolder(m_dir / "");
    Leftover(".quorlin-0123abcd-a.sch.tmp", std::chrono::minutes(120));
    EXPECT_EQ(FileSystem::Local().LockFolder(m_dir / "").state, FolderLockState::Busy);
    EXPECT_TRUE(test::Exists(m_dir / ".quorlin-0123abcd-a.sch.tmp"));
}

}  // namespace
}  // namespace quorlin
