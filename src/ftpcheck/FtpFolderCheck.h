#pragma once

#include "common/FileSystem.h"
#include "ftpcheck/FtpCredentials.h"
#include "ftpcheck/Ipv4Address.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// The folders that must exist directly under the FTP root, in the order they are reported.
inline constexpr std::array<std::string_view, 5> RequiredFtpFolders{"cfg_srv", "logs_tech", "logs_ad",
                                                                    "schedule", "files"};

inline constexpr std::string_view kSystemConfigurationFile = "spl_0001_conf.xml";
inline constexpr int kSystemConfigurationUrls = 3;
inline constexpr int kProgramConfigurationUrls = 2;

inline constexpr std::string_view kFtpCheckCaption = "Check FTP folder strusture";

struct FtpCheckReport {
    std::string text;  // lines ending in a line feed, shown whole in one message box
    bool error = false;  // something is missing or wrong, or no program was found
    std::vector<std::string> programNames;  // in listing order
};

// Checks an FTP root: the system's configuration file, the five folders and every program
// configuration, against the ad insertion system's address. Never stops at a finding; every
// problem becomes a line of the report. The root is empty (the working folder) or ends with a
// separator. Reads only.
FtpCheckReport CheckFtpFolder(const std::string& root, const Ipv4Address& address,
                              const FtpCredentials& credentials, FileSystem& fileSystem);

}  // namespace quorlin
