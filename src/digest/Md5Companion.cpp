#include "digest/Md5Companion.h"

#include "common/SystemError.h"

#include <algorithm>

namespace quorlin {

std::string Md5CompanionPath(std::string_view path, PathStyle style)
{
    // Searches backwards and stops at a separator, so a dot in a folder's name is not taken for an
    // extension: /ads.old/spot gives /ads.old/spot.md5. A leading dot counts as one, so .profile
    // gives .md5.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (IsPathSeparator(path[i], style))
            break;
        if (path[i] == '.')
            return std::string(path.substr(0, i)) + ".md5";
    }
    return std::string(path) + ".md5";
}

bool IsOwnMd5Companion(std::string_view path, PathStyle style)
{
    const std::string companion = Md5CompanionPath(path, style);
    if (style == PathStyle::Posix)
        return companion == path;
    // Windows names are the same file whatever the case of their letters: spot.MD5 is spot.md5.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Both ends are passed, so names of different lengths compare unequal instead of being read
    // past their end. Only A to Z are folded.
    return std::equal(companion.begin(), companion.end(), path.begin(), path.end(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

bool RefuseOwnMd5Companion(const std::string& path, MessageSink& messages)
{
    if (!IsOwnMd5Companion(path))
        return false;
    messages.ShowCaptionedMessage(std::string(Md5Messages::kCaption),
                                  "File '" + path + "' is an MD5 file itself: it is not hashed",
                                  MessageIcon::Error);
    return true;
}

namespace {

void ShowCannotHash(const std::string& path, MessageSink& messages, const std::string& reason)
{
    messages.ShowDetailedMessage(std::string(Md5Messages::kCaption),
                                 "Can't calculate MD5 from file '" + path + "'", MessageIcon::Error,
                                 FileFailureDetails(path, reason));
}

}  // namespace

bool CheckHashable(const std::string& path, MessageSink& messages, FileSystem& fileSystem)
{
    if (RefuseOwnMd5Companion(path, messages))
        return false;
    if (fileSystem.OpenInput(path, OpenMode::ReadUpdate))
        return true;
    ShowCannotHash(path, messages, fileSystem.FailureReason());
    return false;
}

void RefuseSharedMd5Companion(const std::string& path, const std::string& earlier, MessageSink& messages)
{
    messages.ShowCaptionedMessage(std::string(Md5Messages::kCaption),
                                  "File '" + path + "' shares its MD5 file '" + Md5CompanionPath(path) +
                                      "' with '" + earlier + "': it is not hashed",
                                  MessageIcon::Error);
}

bool FillMd5(const std::string& path, MessageSink& messages, FileSystem& fileSystem,
             const TCMD5::Progress& progress, const std::stop_token& stop)
{
    if (RefuseOwnMd5Companion(path, messages))
        return false;
    TCMD5 md5;
    if (!md5.HashFile(path, fileSystem, progress, stop)) {
        if (stop.stop_requested())
            return false;
        ShowCannotHash(path, messages, fileSystem.FailureReason());
        return false;
    }
    return WriteMd5Companion(path, md5.GetDigest(), messages, fileSystem);
}

// The path is that of the hashed file, not of the companion.
void ShowCompanionFailure(const std::string& path, MessageSink& messages, const std::string& reason)
{
    const std::string companion = Md5CompanionPath(path);
    messages.ShowDetailedMessage(std::string(Md5Messages::kCaption),
                                 "Can't create MD5 file '" + companion + "'", MessageIcon::Error,
                                 FileFailureDetails(companion, reason));
}

std::unique_ptr<OutputFile> PrepareMd5Companion(const std::string& path, const std::string& digest,
                                                MessageSink& messages, FileSystem& fileSystem)
{
    // With no output object the reason comes from the file system; once there is one, it comes
    // from the object itself.
    std::unique_ptr<OutputFile> file = fileSystem.CreateOutput(Md5CompanionPath(path));
    if (!file) {
        ShowCompanionFailure(path, messages, fileSystem.FailureReason());
        return nullptr;
    }
    if (!file->Write(digest) || !file->Seal()) {
        // Copied before the reset, which destroys the object that holds it. The reset also makes
        // the return below hand back null.
        const std::string reason = file->FailureReason();
        file.reset();  // the temporary file goes before the user hears of it
        ShowCompanionFailure(path, messages, reason);
    }
    return file;
}

bool WriteMd5Companion(const std::string& path, const std::string& digest, MessageSink& messages,
                       FileSystem& fileSystem)
{
    std::unique_ptr<OutputFile> file = PrepareMd5Companion(path, digest, messages, fileSystem);
    if (!file)
        return false;
    const bool committed = file->Commit();
    // Taken whether or not the commit succeeded, because the file is released before the message
    // is shown and could not be asked afterwards.
    const std::string reason = file->FailureReason();
    file.reset();
    if (!committed)
        ShowCompanionFailure(path, messages, reason);
    return committed;
}

}  // namespace quorlin
