#pragma once

#include "common/LocalFolderLock.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorlin::test {

// The names in a schedule folder, sorted, without the lock file that a run leaves there.
inline std::vector<std::string> ScheduleFolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names = ListNames(folder);
    std::erase(names, std::string(kFolderLockFileName));
    return names;
}

}  // namespace quorlin::test
