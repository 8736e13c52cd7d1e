#pragma once

#include "campaign/CampaignRules.h"
#include "campaign/CampaignRulesFile.h"
#include "common/FileSystem.h"
#include "common/MessageSink.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// The campaign rules that each row of an ad list plays by. An ad is its file name, as a schedule
// names it: every row of one name plays by the rules its first row found, so that one ad has one
// count of plays and one set of rules however often it stands in the list.
class AdListRules {
public:
    // A rules file a run looked for.
    struct Source {
        std::string path;
        bool found = false;  // false: there was none, and its ads have no rules
        friend bool operator==(const Source&, const Source&) = default;
    };

    // No rules at all: every ad may play in every avail.
    AdListRules() = default;
    // The same rules for every row, by its ad's name (one file named for all, or a test's).
    explicit AdListRules(CampaignRules rules, std::string path = {});

    // The rules the row's ad plays by; null when it has none. name is the row's file name.
    const AdRules* ForRow(std::size_t row, std::string_view name) const;
    // The same as the line of its file, with what is worked out of it once (CampaignRules::Entry).
    const CampaignRules::Entry* EntryForRow(std::size_t row, std::string_view name) const;

    // The files looked for, in the order of the rows that first needed them.
    const std::vector<Source>& Sources() const { return m_sources; }
    // Whether no ad has rules.
    bool Empty() const;

    // Builds the rules of a list whose rows are these files (full paths), each row looking in the
    // media.rules beside its own file. Rows that share a name take the first such row's rules.
    static AdListRules BesideEachFile(std::vector<CampaignRules> files, std::vector<Source> sources,
                                      std::span<const std::string> rowPaths);

    // The same files for another list of rows (the list once some of its files were left out).
    AdListRules ForRows(std::span<const std::string> rowPaths) const;

private:
    void MapRows(std::span<const std::string> rowPaths);

    std::vector<std::shared_ptr<const CampaignRules>> m_files;
    std::vector<Source> m_sources;
    // Per row, when the rules come from beside each file: the file its ad's first row found, or -1.
    std::vector<int> m_rowFile;
    bool m_oneFileForAll = false;
};

// Where the rules of a run come from.
enum class RulesLookup {
    BesideEachFile,  // media.rules beside each ad's own file; a missing one means no rules
    OneFile,  // one file named for all; a missing one is a fault
    None,  // no rules: every ad may play in every avail
};

// Reads the rules of a list whose rows are these files (full paths) at the moment a run needs
// them. Refused, with one message and nothing read, when a row's folder no longer exists (its
// rules cannot be known), or a rules file cannot be read or holds a bad line. oneFile names the
// file for RulesLookup::OneFile.
bool LoadAdListRules(std::span<const std::string> rowPaths, RulesLookup lookup, const std::string& oneFile,
                     AdListRules& rules, MessageSink& messages, FileSystem& fileSystem);

}  // namespace quorlin
