#include "common/FileSystem.h"
#include "common/LocalDisk.h"
#include "common/LocalFileSystem.h"
#include "common/NativePath.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorlin {
namespace {

namespace fs = std::filesystem;
using test::ListNames;
using test::ReadFile;
using test::TempDir;

// The steps of each commit in their order, with the target's bytes as each step began; the sync
// or the rename can be made to fail, the rename with the reason a read-only file system gives.
class WatchedCommitSteps final : public LocalFileSystem::CommitSteps {
public:
    explicit WatchedCommitSteps(std::string target) : m_target(std::move(target)) {}

    bool Sync(std::FILE* file) override
    {
        events.push_back("sync, the target holding '" + ReadFile(m_target) + "'");
        return !failSync && CommitSteps::Sync(file);
    }
    bool Replace(const fs::path& temporary, const ReplacedFile& target, std::string& reason) override
    {
        events.push_back("rename, the target holding '" + ReadFile(m_target) + "'");
        if (failRename) {
            reason = "Read-only file system";
            return false;
        }
        return CommitSteps::Replace(temporary, target, reason);
    }

    std::vector<std::string> events;
    bool failSync = false;
    bool failRename = false;

private:
    std::string m_target;
};

// A power cut must never leave a cut-off file under the target's name: the temporary file's bytes
// reach the disk before it takes the name, and a sync that fails leaves the target as it was.
TEST(LocalFileSystemCommitTest, SyncsTheBytesBeforeTheFileTakesItsName)
{
    const TempDir dir;
    const std::string target = dir.Write("plan.sch", "yesterday");
    WatchedCommitSteps steps(target);
    LocalFileSystem disk(steps);
    std::unique_ptr<OutputFile> file = disk.CreateOutput(target);
    ASSERT_TRUE(file && file->Write("today"));
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(steps.events,
              (std::vector<std::string>{"sync, the target holding 'yesterday'",
                                        "rename, the target holding 'yesterday'"}));
    EXPECT_EQ(ReadFile(target), "today");
}

TEST(LocalFileSystemCommitTest, AFailedSyncLeavesTheTargetAndNoTemporaryFile)
{
    const TempDir dir;
    const std::string target = dir.Write("plan.sch", "yesterday");
    WatchedCommitSteps steps(target);
    steps.failSync = true;
    LocalFileSystem disk(steps);
    std::unique_ptr<OutputFile> file = disk.CreateOutput(target);
    ASSERT_TRUE(file && file->Write("today"));
    EXPECT_FALSE(file->Commit());
    file.reset();
    EXPECT_EQ(steps.events, std::vector<std::string>{"sync, the target holding 'yesterday'"});
    EXPECT_EQ(ReadFile(target), "yesterday");
    EXPECT_EQ(ListNames(dir.Path()), std::vector<std::string>{"plan.sch"});
}

// A rename the system refuses is a commit that failed, with the system's reason: a caller told of
// success would go on as if the new file were in place (a companion beside the old schedule).
TEST(LocalFileSystemCommitTest, AFailedRenameFailsTheCommitAndLeavesTheTarget)
{
    const TempDir dir;
    const std::string target = dir.Write("plan.sch", "yesterday");
    WatchedCommitSteps steps(target);
    steps.failRename = true;
    LocalFileSystem disk(steps);
    std::unique_ptr<OutputFile> file = disk.CreateOutput(target);
    ASSERT_TRUE(file && file->Write("today"));
    EXPECT_FALSE(file->Commit());
    EXPECT_EQ(file->FailureReason(), "Read-only file system");
    file.reset();
    EXPECT_EQ(steps.events,
              (std::vector<std::string>{"sync, the target holding 'yesterday'",
                                        "rename, the target holding 'yesterday'"}));
    EXPECT_EQ(ReadFile(target), "yesterday");
    EXPECT_EQ(ListNames(dir.Path()), std::vector<std::string>{"plan.sch"});
}

// A temporary file is made new, never opened over one that stands under its name (another run's
// file, a planted one): the open refuses, and the file there keeps its bytes.
TEST(LocalDiskTest, ANewFileIsNeverOneThatIsThereAlready)
{
    const TempDir dir;
    const std::string there = dir.Write("taken.tmp", "another run's bytes");
    std::string reason;
    EXPECT_EQ(LocalDisk::CreateNewFile(fs::path(NativePath(there)), reason), nullptr);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(test::ReadFile(there), "another run's bytes");

    std::FILE* file = LocalDisk::CreateNewFile(fs::path(NativePath(dir / "new.tmp")), reason);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite("new", 1, 3, file), 3u);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(test::ReadFile(dir / "new.tmp"), "new");
}

// What a path names, told apart for a command that wants a file there. A name inside a file is
// as missing as a name in a folder that is not there; names are UTF-8 on every platform.
TEST(LocalFileSystemTest, TellsMissingNamesFoldersAndFilesApart)
{
    const TempDir dir;
    const std::string folder = dir / "m\u00e9dia";
    dir.Write("m\u00e9dia/a.ts", "a");
    struct Case {
        std::string path;
        PathKind kind;
    };
    std::vector<Case> cases{
        {folder + "/a.ts", PathKind::Other},    {folder, PathKind::Folder},
        {folder + "/", PathKind::Folder},       {folder + "/gone.ts", PathKind::Missing},
        {dir / "gone/a.ts", PathKind::Missing}, {folder + "/a.ts/b.ts", PathKind::Missing},
    };
#ifndef _WIN32
    // Links are followed.
    fs::create_symlink(folder, dir.Path() / "folder link");
    fs::create_symlink("nowhere", dir.Path() / "dangling link");
    cases.push_back({dir / "folder link", PathKind::Folder});
    cases.push_back({dir / "folder link/a.ts", PathKind::Other});
    cases.push_back({dir / "dangling link", PathKind::Missing});
#endif
    for (const Case& c : cases)
        EXPECT_EQ(FileSystem::Local().KindOfPath(c.path), c.kind) << c.path;
}

#ifndef _WIN32

bool Replace(const std::string& target, const std::string& bytes)
{
    const std::unique_ptr<OutputFile> file = FileSystem::Local().CreateOutput(target);
    return file && file->Write(bytes) && file->Commit();
}

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// Sets the process's umask for the scope's life.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_previous(umask(mask)) {}
    ~UmaskScope() { umask(m_previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_previous;
};

// Runs work as an ordinary user, for whom permissions count: directly when the tests run as one,
// in a child that gives up root's rights for nobody's when they run as root. Nothing when there is
// no such account.
std::optional<bool> AsOrdinaryUser(const std::function<bool()>& work)
{
    if (geteuid() != 0)
        return work();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = fork();
    if (child == 0) {
        const bool done = setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && work();
        _exit(done ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LocalFileSystemTest, AFileThisUserMayNotOpenForWritingIsNotReplaced)
{
    const TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);  // the folder itself lets anyone rename in it
    const std::string readOnly = dir.Write("read-only.sch", "kept");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> refused{readOnly};
    if (geteuid() == 0)
        refused.push_back(dir.Write("another-users.md5", "kept"));  // root's, 0644

    const std::optional<bool> allRefused = AsOrdinaryUser([&] {
        for (const std::string& target : refused)
            if (FileSystem::Local().CreateOutput(target))
                return false;
        return true;
    });
    if (!allRefused)
        GTEST_SKIP() << "no unprivileged account";
    EXPECT_TRUE(*allRefused);
    for (const std::string& target : refused)
        EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_EQ(ListNames(dir.Path()).size(), refused.size());  // no temporary file left

    // Root keeps its usual rights, as with any open.
    if (geteuid() == 0) {
        EXPECT_TRUE(Replace(readOnly, "new"));
        EXPECT_EQ(ReadFile(readOnly), "new");
    }
}

TEST(LocalFileSystemTest, AReplacedFileKeepsItsPermissionsOwnerAndGroup)
{
    const TempDir dir;
    const std::string target = dir.Write("day.sch", "old");
    ASSERT_EQ(chmod(target.c_str(), 0664), 0);
    if (geteuid() == 0) {
        // Another user and group, as a schedule that an FTP account reads through its group.
        const passwd* nobody = getpwnam("nobody");
        const group* daemon = getgrnam("daemon");
        if (nobody && daemon) {
            ASSERT_EQ(chown(target.c_str(), nobody->pw_uid, daemon->gr_gid), 0);
        }
    }
    const struct stat before = StatOf(target);

    {
        const UmaskScope strict(077);
        ASSERT_TRUE(Replace(target, "new"));
    }
    const struct stat after = StatOf(target);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole, not rewritten in place
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST(LocalFileSystemTest, ANewFileGetsTheOrdinaryModeForThisUser)
{
    const TempDir dir;
    const UmaskScope usual(022);
    ASSERT_TRUE(Replace(dir / "day.sch", "new"));
    EXPECT_EQ(StatOf(dir / "day.sch").st_mode & 07777, 0644u);
}

TEST(LocalFileSystemTest, WritesThroughSymbolicLinksAndKeepsThem)
{
    const TempDir dir;
    const std::string real = dir.Write("store/day.sch", "old");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink("store/day.sch", dir.Path() / "day.sch");  // relative to the link's folder
    fs::create_symlink(dir / "day.sch", dir.Path() / "chain.sch");
    fs::create_symlink("store/next.sch", dir.Path() / "next.sch");  // names a file still to make

    ASSERT_TRUE(Replace(dir / "chain.sch", "new"));
    ASSERT_TRUE(Replace(dir / "next.sch", "next"));

    EXPECT_TRUE(fs::is_symlink(dir.Path() / "chain.sch"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "day.sch"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "next.sch"));
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(StatOf(real).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(dir / "store/next.sch"), "next");
    EXPECT_EQ(ListNames(dir.Path()), (std::vector<std::string>{"chain.sch", "day.sch", "next.sch", "store"}));
    EXPECT_EQ(ListNames(dir.Path() / "store"), (std::vector<std::string>{"day.sch", "next.sch"}));
}

#endif

}  // namespace
}  // namespace quorlin
