/*
 * Words error numbers and file failures; generic_category reads errno values, where
 * system_category would expect Windows codes on Windows.
 */
#include "common/SystemError.h"

#include <system_error>

namespace quorlin {

std::string ErrnoMessage(int error)
{
    return std::generic_category().message(error);
}

std::string FileFailureDetails(const std::string& path, const std::string& reason)
{
    return reason.empty() ? path : path + ": " + reason;
}

}  // namespace quorlin
