#include "ftpcheck/ProgramConfigurations.h"

#include <algorithm>

namespace quorlin {
namespace {

constexpr std::string_view kSuffix = "_cfg.xml";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name matches "*_cfg.xml" without regard to case.
bool MatchesPattern(std::string_view name)
{
    if (name.size() < kSuffix.size())
        return false;
    const std::string_view tail = name.substr(name.size() - kSuffix.size());
    return std::equal(tail.begin(), tail.end(), kSuffix.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
}

}  // namespace

std::vector<ProgramConfiguration> ListProgramConfigurations(const std::string& root, FileSystem& fileSystem)
{
    std::vector<ProgramConfiguration> configurations;
    const auto names = fileSystem.ListFolder(root + std::string(kProgramConfigurationFolder));
    if (!names)
        return configurations;
    for (const std::string& name : *names) {
        if (!MatchesPattern(name))
            continue;
        // The program name is cut at the exact suffix; a name that matched only in another case
        // has none.
        const std::size_t cut = name.find(kSuffix);
        configurations.push_back({name, cut == std::string::npos ? std::string() : name.substr(0, cut)});
    }
    std::sort(
        configurations.begin(), configurations.end(),
        [](const ProgramConfiguration& a, const ProgramConfiguration& b) { return a.fileName < b.fileName; });
    return configurations;
}

}  // namespace quorlin
