#pragma once

#include <string>

namespace quorlin {

// The system's own words for an error number of the C library (errno), in UTF-8.
std::string ErrnoMessage(int error);

#ifdef _WIN32
// The system's own words for a Windows error code (GetLastError), in UTF-8, without its line end.
std::string WindowsErrorMessage(unsigned long error);
#endif

// "path: reason", the details of a file that could not be made, written or read; the path alone
// when the reason is not known.
std::string FileFailureDetails(const std::string& path, const std::string& reason);

}  // namespace quorlin
