#pragma once

#include "common/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// One program configuration found in the FTP root's cfg_srv folder.
struct ProgramConfiguration {
    std::string fileName;  // as listed, without folder
    std::string programName;  // the file name before its first "_cfg.xml"; empty without one
    friend bool operator==(const ProgramConfiguration&, const ProgramConfiguration&) = default;
};

inline constexpr std::string_view kProgramConfigurationFolder = "cfg_srv";

// The entries of root + "cfg_srv" whose names end in "_cfg.xml" in any case (folders too), sorted
// by name so that the programs keep their numbers from one check to the next. Empty when the
// folder is missing or cannot be listed. The root is empty or ends with a separator.
std::vector<ProgramConfiguration> ListProgramConfigurations(const std::string& root, FileSystem& fileSystem);

}  // namespace quorlin
