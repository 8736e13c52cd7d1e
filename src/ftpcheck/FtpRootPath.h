#pragma once

#include "common/PathRules.h"

#include <string>
#include <string_view>

namespace quorlin {

// The check dialog's first FTP root: a file pattern in the parent folder of the media folder.
// A media path of D:\ftp\files\*.ts gives D:\ftp\*.xml; one without a parent folder gives
// "*.xml". Only the platform's own folder separator counts (a backslash on Windows).
std::string InitialFtpRootPath(std::string_view mediaPath, PathStyle style = PathStyle::Native);

// The root folder of a path to a file inside it: everything before its final component.
std::string FtpRootOf(std::string_view ftpRootPath, PathStyle style = PathStyle::Native);

}  // namespace quorlin
