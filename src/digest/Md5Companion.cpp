#include "digest/Md5Companion.h"


namespace quorlin {

std::string Md5CompanionPath(std::string_view path, PathStyle style)
{
    for (std::size_t i = path.size(); i-- > 0;) {
        if (IsPathSeparator(path[i], style))
            break;
        if (path[i] == '.')
            return std::string(path.substr(0, i)) + ".md5";
    }
    return std::string(path) + ".md5";
}

bool FillMd5(const std::string& path, MessageSink& messages, FileSystem& fileSystem,
             const TCMD5::Progress& progress)
{
    const std::string caption(Md5Messages::kCaption);
    TCMD5 md5;
    if (!md5.HashFile(path, fileSystem, progress)) {
        messages.ShowCaptionedMessage(caption, "Can't calculate MD5 from file '" + path + "'",
                                      MessageIcon::Error);
        return false;
    }
    return WriteMd5Companion(path, md5.GetDigest(), messages, fileSystem);
}

bool WriteMd5Companion(const std::string& path, const std::string& digest, MessageSink& messages,
                       FileSystem& fileSystem)
{
    const std::string companion = Md5CompanionPath(path);
    bool written = false;
    if (const std::unique_ptr<OutputFile> file = fileSystem.CreateOutput(companion))
        written = file->Write(digest) && file->Commit();
    if (!written) {
        messages.ShowCaptionedMessage(std::string(Md5Messages::kCaption),
                                      "Can't create MD5 file '" + companion + "'", MessageIcon::Error);
        return false;
    }
    return true;
}

}  // namespace quorlin
