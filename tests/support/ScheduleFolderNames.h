#pragma once

#include "common/LocalFolderLock.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorlin::test {

// The names in a schedule folder, sorted. A run leaves nothing there but schedules and companions:
// its lock file is among them only while a lock is held.
inline std::vector<std::string> ScheduleFolderNames(const std::filesystem::path& folder)
{
    return ListNames(folder);
}

}  // namespace quorlin::test
