#include "digest/MakeMd5Command.h"

#include "common/PathRules.h"
#include "digest/Md5Batch.h"

#include <algorithm>

namespace quorlin {

std::string MakeMd5StartPattern(std::string_view mediaPath)
{
    return FolderOf(mediaPath) + "*.*";
}

std::size_t FillMd5ForFiles(const std::vector<std::string>& paths, Md5Host& host, FileSystem& fileSystem)
{
    const std::vector<bool> failed = Md5Batch(fileSystem).Run(paths, host);
    return static_cast<std::size_t>(std::count(failed.begin(), failed.end(), true));
}

}  // namespace quorlin
