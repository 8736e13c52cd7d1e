#include "ftpcheck/FtpRootPath.h"

namespace quorlin {

std::string InitialFtpRootPath(std::string_view mediaPath, PathStyle style)
{
    const char separator = style == PathStyle::Windows ? '\\' : '/';
    const std::size_t k = FinalComponentStart(mediaPath, style);
    if (k >= 2) {
        // From just before the media folder's own separator, back to the one before it.
        for (std::size_t j = k - 1; j-- > 0;) {
            if (mediaPath[j] == separator)
                return std::string(mediaPath.substr(0, j + 1)) + "*.xml";
        }
    }
    return "*.xml";
}

std::string FtpRootOf(std::string_view ftpRootPath, PathStyle style)
{
    return FolderOf(ftpRootPath, style);
}

}  // namespace quorlin
