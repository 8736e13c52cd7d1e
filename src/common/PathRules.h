#pragma once

#include <string>
#include <string_view>

namespace quorlin {

// Which characters separate the components of a path typed or chosen by the user.
enum class PathStyle {
    Windows,  // backslash, slash and the colon of a drive ("C:plan.sch")
    Posix,  // the slash only: backslash and colon are ordinary characters of file names
#ifdef _WIN32
    Native = Windows,
#else
    Native = Posix,
#endif
};

bool IsPathSeparator(char c, PathStyle style = PathStyle::Native);

// Index at which the final component of a path starts: after the last separator that is followed
// by a character other than a separator. A separator at the very end, or a doubled one, starts no
// component, so for "D:\AIS\schedule\" the final component is "schedule\". 0 when there is none.
std::size_t FinalComponentStart(std::string_view path, PathStyle style = PathStyle::Native);

// Everything before the final component, its closing separator included; empty without one.
std::string FolderOf(std::string_view path, PathStyle style = PathStyle::Native);

// The final component itself.
std::string FinalComponent(std::string_view path, PathStyle style = PathStyle::Native);

// What is said of a folder of media files that has gone: by the refusal of a run whose ads' rules
// it held, and for the files of a kept ad list that it took with it.
std::string MissingMediaFolderMessage(std::string_view folder);

// The separator this platform puts between a folder and a name.
inline constexpr char kNativeSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

}  // namespace quorlin
