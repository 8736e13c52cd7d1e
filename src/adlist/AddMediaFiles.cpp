#include "adlist/AddMediaFiles.h"

#include "adlist/MediaDurationCatalogue.h"
#include "common/DeferredMessages.h"
#include "common/PathRules.h"
#include "common/Utf8.h"
#include "digest/Md5Batch.h"

#include <algorithm>

namespace quorlin {
namespace {

// The name as it can be shown: every character a schedule cannot carry becomes U+FFFD.
std::string ShowableName(std::string_view name)
{
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(name, i);
        if (c == kInvalidCodePoint || !IsXmlChar(c) || c == '\t' || c == '\n' || c == '\r')
            AppendUtf8(shown, kReplacementCharacter);
        else
            shown.append(name.substr(start, i - start));
    }
    return shown;
}

}  // namespace

bool IsSchedulableFileName(std::string_view fileName)
{
    for (std::size_t i = 0; i < fileName.size();) {
        const char32_t c = DecodeUtf8(fileName, i);
        if (c == kInvalidCodePoint || !IsXmlChar(c))
            return false;
    }
    return true;
}

std::string UnschedulableNameMessage(std::string_view fileName)
{
    return "File name '" + ShowableName(fileName) + "' has characters that a schedule cannot hold!!!";
}

std::size_t AddMediaFiles(const std::vector<std::string>& paths, AdList& list, std::string& mediaPath,
                          Md5Host& host, FileSystem& fileSystem, MediaCompanions companions,
                          std::vector<std::string>* addedPaths)
{
    const std::size_t before = list.Size();
    // First every file is taken or left out, its messages kept; then the files taken are hashed
    // several at a time, and the messages of both steps are shown in the order of the files.
    MediaDurationCatalogue catalogue;
    std::vector<DeferredMessages> said(paths.size());
    std::vector<std::string> toHash;
    std::vector<std::size_t> hashedIndex;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        const std::size_t nameStart = FinalComponentStart(path);
        const std::string fileName = path.substr(nameStart);
        if (i == 0) {
            const std::string folder = path.substr(0, nameStart);
            if (!ReadMediaDurations(folder + std::string(kMediaDurationFileName), catalogue, host,
                                    fileSystem))
                return 0;
            mediaPath = folder + "*.ts";
        }
        if (!IsSchedulableFileName(fileName)) {
            said[i].ShowMessage(UnschedulableNameMessage(fileName));
            continue;
        }
        std::int32_t duration = 0;
        if (!FindMovieDuration(fileName, catalogue, duration, said[i]))
            continue;
        list.Append({fileName, duration});
        toHash.push_back(path);
        hashedIndex.push_back(i);
    }

    std::size_t shownUpTo = 0;  // the files whose first-step messages are shown
    const auto showUpTo = [&](std::size_t end) {
        for (; shownUpTo < end; ++shownUpTo)
            said[shownUpTo].Replay(host);
    };
    std::vector<std::string> added = toHash;
    if (companions == MediaCompanions::Skip)
        toHash.clear();
    Md5Batch batch(fileSystem);
    batch.Run(toHash, host, [&](std::size_t hashed) { showUpTo(hashedIndex[hashed] + 1); });
    showUpTo(paths.size());

    // A file whose hashing a stop cut short is not added: an entry stands for a file with its
    // companion, unless writing the companion failed and the person was told.
    const std::vector<bool>& stopped = batch.Stopped();
    const auto notHashed = static_cast<std::size_t>(std::count(stopped.begin(), stopped.end(), true));
    if (notHashed > 0) {
        AdList kept;
        std::vector<std::string> keptPaths;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            if (i < before || !stopped[i - before]) {
                kept.Append(list.Entries()[i]);
                if (i >= before)
                    keptPaths.push_back(added[i - before]);
            }
        }
        kept.Select(list.Selected());
        list = std::move(kept);
        added = std::move(keptPaths);
        host.ShowMessage(paths.size() == 1
                             ? std::string("Stopped: the file chosen was not hashed and not added.")
                             : "Stopped: " + std::to_string(notHashed) + " of the " +
                                 std::to_string(paths.size()) + " files chosen " +
                                 (notHashed == 1 ? "was" : "were") + " not hashed and not added.");
    }
    const std::size_t count = added.size();
    if (addedPaths)
        *addedPaths = std::move(added);
    return count;
}

}  // namespace quorlin
