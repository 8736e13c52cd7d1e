#pragma once

#include "common/FileSystem.h"
#include "ftpcheck/FtpCredentials.h"
#include "ftpcheck/Ipv4Address.h"

#include <string>

namespace quorlin {

// Checks that a configuration file names the ad insertion system's address in its FTP URLs:
// the first requiredCount URLs of the form "ftp://user:password@a.b.c.d" must be there and name
// the address. Returns the report lines for the file, each ending in a line feed; empty when the
// file is in order. The display name is how the lines name the file.
std::string CheckConfigAddresses(const std::string& path, const std::string& displayName, int requiredCount,
                                 const Ipv4Address& address, const FtpCredentials& credentials,
                                 FileSystem& fileSystem);

}  // namespace quorlin
