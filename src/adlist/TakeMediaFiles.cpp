#include "adlist/TakeMediaFiles.h"

#include "adlist/AddMediaFiles.h"
#include "adlist/MediaDurationCatalogue.h"
#include "common/PathRules.h"
#include "digest/Md5Companion.h"

#include <map>

namespace quorlin {

TakenMediaFiles TakeMediaFiles(const std::vector<std::string>& paths, FileSystem& fileSystem)
{
    TakenMediaFiles taken;
    taken.said.resize(paths.size());
    // Each folder's catalogue, read when its first file comes; none where it could not be read.
    std::map<std::string, std::optional<MediaDurationCatalogue>> catalogues;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        MessageSink& said = taken.said[i];
        const std::size_t nameStart = FinalComponentStart(path);
        const std::string folder = path.substr(0, nameStart);
        const std::string fileName = path.substr(nameStart);
        const PathKind kind = fileName.empty() ? PathKind::Folder : fileSystem.KindOfPath(path);
        if (kind == PathKind::Folder) {
            said.ShowMessage("Media file '" + path + "' is a folder!!!");
            continue;
        }
        if (!IsSchedulableFileName(fileName)) {
            said.ShowMessage(UnschedulableNameMessage(fileName));
            continue;
        }
        if (kind == PathKind::Missing) {
            said.ShowMessage("Media file '" + path + "' does not exist!!!");
            continue;
        }
        auto [catalogue, first] = catalogues.try_emplace(folder);
        if (first) {
            MediaDurationCatalogue read;
            if (ReadMediaDurations(folder + std::string(kMediaDurationFileName), read, said, fileSystem)) {
                catalogue->second = std::move(read);
                if (!taken.firstCatalogueFolder)
                    taken.firstCatalogueFolder = folder;
            }
        }
        if (!catalogue->second)
            continue;  // its folder's catalogue said why, once
        std::int32_t duration = 0;
        if (!FindMovieDuration(fileName, *catalogue->second, duration, said))
            continue;
        // An ad on the air stands for a file with its companion: one that cannot be hashed would
        // be scheduled without one.
        if (!CheckHashable(path, said, fileSystem))
            continue;
        taken.files.push_back({i, path, {fileName, duration}});
    }
    return taken;
}

}  // namespace quorlin
