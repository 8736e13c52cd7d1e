#include "digest/MakeMd5Command.h"

#include "common/PathRules.h"

namespace quorlin {

std::string MakeMd5StartPattern(std::string_view mediaPath)
{
    return FolderOf(mediaPath) + "*.*";
}

std::size_t FillMd5ForFiles(const std::vector<std::string>& paths, Md5Host& host)
{
    std::size_t failed = 0;
    for (const std::string& path : paths) {
        if (!host.FillMd5(path))
            ++failed;
    }
    return failed;
}

}  // namespace quorlin
