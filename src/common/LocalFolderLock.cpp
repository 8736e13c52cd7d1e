/*
 * Clears old temporary files out of a folder and builds the refusals that the platforms' lock code
 * returns. A file is removed only after its name, type, owner and age have all been checked.
 */
#include "common/LocalFolderLock.h"

#include "common/TemporaryName.h"

#include <string_view>
#include <system_error>

namespace quorlin {
namespace {

namespace fs = std::filesystem;

// The targets this program writes into a schedule folder: its leftovers are for nothing else.
bool IsScheduleOrCompanionName(const fs::path& name)
{
    // Only ASCII letters are folded, whatever the locale: "Plan.SCH" gives ".sch" and matches.
    const std::string extension = name.extension().string();
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string folded;
    for (const char c : extension)
        folded += lower(c);
    return folded == ".sch" || folded == ".md5";
}

}  // namespace

void RemoveStaleTemporaryFiles(const fs::path& folder, fs::file_time_type::duration maxAge)
{
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    // With a maxAge of one hour at 12:00 the limit is 11:00: a file changed at 10:59 goes, one
    // changed at 11:00 stays.
    const fs::file_time_type before = fs::file_time_type::clock::now() - maxAge;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const std::optional<fs::path> target = TemporaryFileTarget(path.filename());
        std::error_code ignored;
        if (!target || !IsScheduleOrCompanionName(*target) ||
            !fs::is_regular_file(fs::symlink_status(path, ignored)) || !IsOwnedByCurrentUser(path))
            continue;
        const fs::file_time_type changed = fs::last_write_time(path, ignored);
        // On failure last_write_time returns the earliest possible time, which would pass for
        // stale without the error test.
        if (!ignored && changed < before)
            fs::remove(path, ignored);
    }
}

FolderLockAttempt RefusedLock(std::string reason)
{
    return {FolderLockState::Refused, nullptr, std::move(reason)};
}

std::string LockFileIs(const char* what)
{
    return std::string("'") + kFolderLockFileName + "' there is " + what;
}

}  // namespace quorlin
