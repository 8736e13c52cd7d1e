/*
 * Splits a path as plain text, without asking the file system; the folder and the final component
 * are cut at one index, so joined they give the path back.
 */
#include "common/PathRules.h"

namespace quorlin {

bool IsPathSeparator(char c, PathStyle style)
{
    if (style == PathStyle::Windows)
        return c == '\\' || c == '/' || c == ':';
    return c == '/';
}

std::size_t FinalComponentStart(std::string_view path, PathStyle style)
{
    std::size_t start = 0;
    // Writing p + 1 keeps an empty path from wrapping below zero. In "/a//b/" the result is 4.
    for (std::size_t p = 0; p + 1 < path.size(); ++p) {
        if (IsPathSeparator(path[p], style) && path[p + 1] != '/' &&
            !(style == PathStyle::Windows && path[p + 1] == '\\'))
            start = p + 1;
    }
    return start;
}

std::string FolderOf(std::string_view path, PathStyle style)
{
    return std::string(path.substr(0, FinalComponentStart(path, style)));
}

std::string FinalComponent(std::string_view path, PathStyle style)
{
    return std::string(path.substr(FinalComponentStart(path, style)));
}

std::string MissingMediaFolderMessage(std::string_view folder)
{
    return "Media folder '" + std::string(folder) + "' does not exist!!!";
}

}  // namespace quorlin
