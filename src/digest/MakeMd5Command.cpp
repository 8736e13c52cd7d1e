/*
 * Supplies the file dialog's start pattern and runs a list of files through Md5Batch, turning its
 * results for each file into one closing message and a count.
 */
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
    Md5Batch batch(fileSystem);
    const std::vector<bool> failed = batch.Run(paths, host);
    // Stopped() describes the last Run, so it is read after Run returns.
    const auto stopped =
        static_cast<std::size_t>(std::count(batch.Stopped().begin(), batch.Stopped().end(), true));
    if (paths.size() == 1 && stopped == 1) {
        host.ShowMessage("Stopped: the file was not hashed; its MD5 file is as it was.");
    } else if (stopped > 0) {
        host.ShowMessage("Stopped: " + std::to_string(stopped) + " of the " + std::to_string(paths.size()) +
                         " files " +
                         (stopped == 1 ? "was not hashed; its MD5 file is as it was."
                                       : "were not hashed; their MD5 files are as they were."));
    }
    // Stopped files are already marked as failed, so they are not added again: one failure and two
    // stops among five files return 3.
    return static_cast<std::size_t>(std::count(failed.begin(), failed.end(), true));
}

}  // namespace quorlin
