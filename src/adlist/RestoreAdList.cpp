/*
 * Rebuilds the ad list from stored paths in a single pass. A path must be no folder, open for
 * reading, have a name fit for a schedule and have a usable duration in its folder's catalogue;
 * the first check that fails moves on to the next path. The list, paths and storedRows grow
 * together, so one index serves all three.
 */
#include "adlist/RestoreAdList.h"

#include "adlist/AddMediaFiles.h"
#include "adlist/MediaDurationCatalogue.h"
#include "common/PathRules.h"

#include <map>
#include <optional>

namespace quorlin {

RestoredAdList RestoreAdList(const StoredAdList& stored, MessageSink& messages, FileSystem& fileSystem)
{
    RestoredAdList restored;
    // Each folder's catalogue, read when the first of its files comes; none where it could not be.
    std::map<std::string, std::optional<MediaDurationCatalogue>> catalogues;
    std::optional<std::size_t> selected;
    for (std::size_t i = 0; i < stored.paths.size(); ++i) {
        const std::string& path = stored.paths[i];
        const std::size_t nameStart = FinalComponentStart(path);
        const std::string folder = path.substr(0, nameStart);
        const std::string fileName = path.substr(nameStart);
        if (fileName.empty() || fileSystem.IsFolder(path)) {
            messages.ShowMessage("Media file '" + path + "' is a folder!!!");
            continue;
        }
        if (!fileSystem.OpenInput(path, OpenMode::Read)) {
            messages.ShowMessage("Media file '" + path + "' does not exist!!!");
            continue;
        }
        if (!IsSchedulableFileName(fileName)) {
            messages.ShowMessage(UnschedulableNameMessage(fileName));
            continue;
        }
        // Only a folder's first file inserts the key. A failed read leaves its optional empty, so
        // the folder's other files are dropped without a second attempt or message.
        auto [it, first] = catalogues.try_emplace(folder);
        if (first) {
            MediaDurationCatalogue catalogue;
            if (ReadMediaDurations(folder + std::string(kMediaDurationFileName), catalogue, messages,
                                   fileSystem))
                it->second = std::move(catalogue);
        }
        std::int32_t duration = 0;
        if (!it->second || !FindMovieDuration(fileName, *it->second, duration, messages))
            continue;
        // Taken before Append, the size is the new entry's index: with stored row 2 selected and
        // row 0 refused, it is 1.
        if (stored.selected == i)
            selected = restored.list.Size();
        restored.list.Append({fileName, duration});
        restored.paths.push_back(path);
        restored.storedRows.push_back(i);
    }
    restored.list.Select(selected);
    return restored;
}

}  // namespace quorlin
