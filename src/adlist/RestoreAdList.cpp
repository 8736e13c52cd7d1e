#include "adlist/RestoreAdList.h"

#include "adlist/TakeMediaFiles.h"
#include "common/PathRules.h"

#include <set>

namespace quorlin {
namespace {

// Keeps the texts of what was said, to be shown together.
class KeptTexts final : public MessageSink {
public:
    void ShowMessage(const std::string& message) override { texts.push_back(message); }
    void ShowCaptionedMessage(const std::string&, const std::string& message, MessageIcon) override
    {
        texts.push_back(message);
    }
    std::vector<std::string> texts;
};

// The one message for several files left out: which they are, then why, where a folder that has
// gone is said once for all its files.
std::string LeftOutMessage(const StoredAdList& stored, const TakenMediaFiles& taken, FileSystem& fileSystem)
{
    std::vector<bool> kept(stored.paths.size(), false);
    for (const TakenMediaFile& file : taken.files)
        kept[file.index] = true;
    std::string names;
    std::string reasons;
    std::size_t left = 0;
    std::set<std::string> goneFolders;
    for (std::size_t i = 0; i < stored.paths.size(); ++i) {
        if (kept[i])
            continue;
        ++left;
        const std::string& path = stored.paths[i];
        names += "\n" + path;
        const std::string folder = FolderOf(path);
        if (!folder.empty() && (goneFolders.contains(folder) || !fileSystem.IsFolder(folder))) {
            if (goneFolders.insert(folder).second)
                reasons += "\n\n" + MissingMediaFolderMessage(folder);
            continue;
        }
        KeptTexts said;
        DeferredMessages(taken.said[i]).Replay(said);  // a copy: replaying forgets
        for (const std::string& text : said.texts)
            reasons += "\n\n" + text;
    }
    return std::to_string(left) + " of the " + std::to_string(stored.paths.size()) +
        " media files of the ad list kept from the last run " + (left == 1 ? "was" : "were") +
        " left out:" + names + reasons;
}

}  // namespace

RestoredAdList RestoreAdList(const StoredAdList& stored, MessageSink& messages, FileSystem& fileSystem)
{
    RestoredAdList restored;
    TakenMediaFiles taken = TakeMediaFiles(stored.paths, fileSystem);
    std::optional<std::size_t> selected;
    for (const TakenMediaFile& file : taken.files) {
        if (stored.selected == file.index)
            selected = restored.list.Size();
        restored.list.Append(file.entry);
        restored.paths.push_back(file.path);
        restored.storedRows.push_back(file.index);
    }
    restored.list.Select(selected);

    // One file left out is its own message; several are one message, not a box per file in a row
    // (a folder that has gone leaves out every one of its files).
    const std::size_t left = stored.paths.size() - restored.list.Size();
    if (left == 1) {
        for (DeferredMessages& said : taken.said)
            said.Replay(messages);
    } else if (left > 1) {
        messages.ShowMessage(LeftOutMessage(stored, taken, fileSystem));
    }
    return restored;
}

}  // namespace quorlin
