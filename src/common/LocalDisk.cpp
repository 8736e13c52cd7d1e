/*
 * Resolves symbolic links by hand, which works even when the last name does not exist, and turns
 * errno into text.
 */
#include "common/LocalDisk.h"

#include "common/SystemError.h"

#include <cerrno>
#include <system_error>

namespace quorlin::LocalDisk {

namespace fs = std::filesystem;

fs::path FollowLinks(fs::path path)
{
    for (int hop = 0; hop < 40; ++hop) {  // the system's own limit is of this order
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return path;
        // A link /a/b that holds c/d leads to /a/c/d.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

std::string ErrnoReason()
{
    return ErrnoMessage(errno);
}

}  // namespace quorlin::LocalDisk
