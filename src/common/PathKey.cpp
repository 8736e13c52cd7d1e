/*
 * Makes the path absolute, rebuilds it component by component and, on Windows, unifies separators
 * and case.
 */
#include "common/PathKey.h"

#include "common/NativePath.h"

#ifdef _WIN32
#include "common/WindowsApi.h"
#endif

#include <filesystem>
#include <system_error>

namespace quorlin {

std::string PathKey(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // With an error_code this call reports failure without throwing, and the key then comes from
    // the path as given, possibly relative.
    fs::path whole = fs::absolute(NativePath(path), error);
    if (error)
        whole = NativePath(path);
    fs::path key;
    for (const fs::path& part : whole) {
        // A trailing separator yields an empty last component, so "/a/./b/" becomes "/a/b".
        if (part != "." && !part.empty())
            key /= part;
    }
#ifdef _WIN32
    key.make_preferred();
    // The invariant upper case is how NTFS and FAT compare names, not a language's.
    std::wstring text = key.native();
    if (!text.empty()) {
        const int size = static_cast<int>(text.size());
        std::wstring upper(static_cast<std::size_t>(size), L'\0');
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, upper.data(), size,
                          nullptr, nullptr, 0) == size)
            text = std::move(upper);
    }
    return Utf8Path(fs::path(text));
#else
    return Utf8Path(key);
#endif
}

}  // namespace quorlin
