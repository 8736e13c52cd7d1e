#include "adlist/AddMediaFiles.h"

#include "adlist/TakeMediaFiles.h"
#include "common/Utf8.h"
#include "digest/Md5Batch.h"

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
    TakenMediaFiles taken = TakeMediaFiles(paths, fileSystem);
    if (taken.firstCatalogueFolder)
        mediaPath = *taken.firstCatalogueFolder + "*.ts";
    return AddTakenMediaFiles(std::move(taken), list, host, fileSystem, companions, addedPaths);
}

std::size_t AddTakenMediaFiles(TakenMediaFiles taken, AdList& list, Md5Host& host, FileSystem& fileSystem,
                               MediaCompanions companions, std::vector<std::string>* addedPaths)
{
    // The files taken are hashed several at a time, and the messages of taking them and of hashing
    // them are shown in the order of the files.
    const std::size_t given = taken.said.size();
    std::vector<std::string> toHash;
    for (const TakenMediaFile& file : taken.files)
        toHash.push_back(file.path);

    std::size_t shownUpTo = 0;  // the files whose first-step messages are shown
    const auto showUpTo = [&](std::size_t end) {
        for (; shownUpTo < end; ++shownUpTo)
            taken.said[shownUpTo].Replay(host);
    };
    std::vector<bool> failed(toHash.size(), false);
    std::vector<bool> stopped(toHash.size(), false);
    if (companions == MediaCompanions::Write) {
        Md5Batch batch(fileSystem);
        failed =
            batch.Run(toHash, host, [&](std::size_t hashed) { showUpTo(taken.files[hashed].index + 1); });
        stopped = batch.Stopped();
    }
    showUpTo(given);

    // An entry stands for a file with its companion: a file whose companion was not written, for
    // a fault that was said or for a stop, is not added.
    std::vector<std::string> added;
    std::size_t notHashed = 0;
    for (std::size_t i = 0; i < taken.files.size(); ++i) {
        if (stopped[i]) {
            ++notHashed;
            continue;
        }
        if (failed[i])
            continue;
        list.Append(std::move(taken.files[i].entry));
        added.push_back(std::move(taken.files[i].path));
    }
    if (notHashed > 0) {
        host.ShowMessage(given == 1 ? std::string("Stopped: the file chosen was not hashed and not added.")
                                    : "Stopped: " + std::to_string(notHashed) + " of the " +
                                 std::to_string(given) + " files chosen " +
                                 (notHashed == 1 ? "was" : "were") + " not hashed and not added.");
    }
    const std::size_t count = added.size();
    if (addedPaths)
        *addedPaths = std::move(added);
    return count;
}

}  // namespace quorlin
