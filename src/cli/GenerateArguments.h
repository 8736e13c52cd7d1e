#pragma once

#include "adlist/StoredAdList.h"
#include "campaign/AdListRules.h"
#include "cli/GenerateOptions.h"
#include "schedule/GenerationRequest.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace quorlin {

class CommandContext;

// What the command line asks for, parsed and checked, with the defaults filled in. The request
// has everything but its ads and its first path, which come from the media files and the
// schedule location once the ads are added.
struct GenerateArguments {
    std::vector<std::string> mediaFiles;  // none: the kept ad list
    StoredAdList keptList;
    std::string schedulePath;
    GenerationRequest request;
    std::optional<int> startIndex;
    bool dryRun = false;
    bool csv = false;  // the dry run's table as CSV
    bool inventory = false;  // the dry run's inventory in place of its airtime
    bool verbose = false;  // the run's receipt on standard error
    RulesLookup rules = RulesLookup::BesideEachFile;
    std::string rulesFile;  // for RulesLookup::OneFile
};

// Parses the arguments and checks each option in turn. Nothing when the command must end at once
// (after the help or a usage error), with its exit status in exitStatus.
std::optional<GenerateArguments> ParseArguments(CommandContext& context, const QStringList& arguments,
                                                const GenerateDefaults& defaults, int& exitStatus);

}  // namespace quorlin
