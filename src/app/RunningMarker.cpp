#include "app/RunningMarker.h"

#ifdef _WIN32
#include "common/WindowsApi.h"

#include <string>
#endif

namespace quorlin {

#ifdef _WIN32
namespace {

// The name of the mutex, which scripts/windows/quorlin.nsi builds the same way from the folder it
// installs into: "Global\Quorlin-" and the folder's long path in lower case (CharLowerW), with
// every backslash turned into a slash (a mutex name holds no backslash after its namespace). The
// Global namespace reaches every session, so a program that another user runs from a shared
// installation counts too.
std::wstring MarkerName()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    const std::size_t separator = path.find_last_of(L'\\', length);
    if (separator == std::wstring::npos)
        return {};
    path.resize(separator);  // the folder, without its closing backslash
    std::wstring longPath(32768, L'\0');
    const DWORD longLength =
        GetLongPathNameW(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (longLength > 0 && longLength < longPath.size()) {
        longPath.resize(longLength);
        path = longPath;
    }
    if (!path.empty())
        CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    for (wchar_t& c : path) {
        if (c == L'\\')
            c = L'/';
    }
    return L"Global\\Quorlin-" + path;
}

}  // namespace

RunningMarker::RunningMarker()
{
    const std::wstring name = MarkerName();
    // Without a name (a path past the limits of the API) there is no marker; the installer then
    // still finds the programs' files in use.
    if (!name.empty())
        m_mutex = CreateMutexW(nullptr, FALSE, name.c_str());
}

RunningMarker::~RunningMarker()
{
    if (m_mutex)
        CloseHandle(m_mutex);
}
#endif

}  // namespace quorlin
