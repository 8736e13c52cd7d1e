/*
 * Decides which campaign rules each row of an ad list plays by, and loads the rules files a run
 * needs. LoadAdListRules collects the rows' folders, then reads either one file for the whole list
 * or one per folder, and BesideEachFile turns the latter into a row map. In that mode m_files and
 * m_sources run in parallel, so an index from MapRows fits both, and EntryForRow uses it to reach
 * the file before looking the ad up by name.
 */
#include "campaign/AdListRules.h"

#include "common/PathRules.h"

#include <algorithm>
#include <map>

namespace quorlin {

AdListRules::AdListRules(CampaignRules rules, std::string path)
    : m_files{std::make_shared<const CampaignRules>(std::move(rules))}, m_oneFileForAll(true)
{
    if (!path.empty())
        m_sources.push_back({std::move(path), true});
}

const AdRules* AdListRules::ForRow(std::size_t row, std::string_view name) const
{
    const CampaignRules::Entry* entry = EntryForRow(row, name);
    return entry ? &entry->rules : nullptr;
}

const CampaignRules::Entry* AdListRules::EntryForRow(std::size_t row, std::string_view name) const
{
    if (m_oneFileForAll)
        return m_files.front()->RulesOf(name);
    // A row past the map, or one mapped to -1, has no rules. A default-constructed object has an
    // empty map, so every lookup on it ends here.
    if (row >= m_rowFile.size() || m_rowFile[row] < 0)
        return nullptr;
    return m_files[static_cast<std::size_t>(m_rowFile[row])]->RulesOf(name);
}

bool AdListRules::Empty() const
{
    return std::all_of(m_files.begin(), m_files.end(), [](const auto& file) { return file->Empty(); });
}

AdListRules AdListRules::BesideEachFile(std::vector<CampaignRules> files, std::vector<Source> sources,
                                        std::span<const std::string> rowPaths)
{
    AdListRules rules;
    rules.m_sources = std::move(sources);
    for (CampaignRules& file : files)
        rules.m_files.push_back(std::make_shared<const CampaignRules>(std::move(file)));
    rules.MapRows(rowPaths);
    return rules;
}

AdListRules AdListRules::ForRows(std::span<const std::string> rowPaths) const
{
    // The copy shares the parsed files through their pointers, so only the row map is rebuilt.
    // With one file for all there is no map to rebuild, as the row number is ignored.
    AdListRules rules = *this;
    if (!m_oneFileForAll)
        rules.MapRows(rowPaths);
    return rules;
}

void AdListRules::MapRows(std::span<const std::string> rowPaths)
{
    std::map<std::string, int, std::less<>> fileOfFolder;
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        fileOfFolder.emplace(FolderOf(m_sources[i].path), static_cast<int>(i));
    std::map<std::string, int, std::less<>> fileOfName;  // the file of each ad's first row
    m_rowFile.clear();
    for (const std::string& path : rowPaths) {
        const auto folder = fileOfFolder.find(FolderOf(path));
        const int file = folder == fileOfFolder.end() ? -1 : folder->second;
        // try_emplace keeps the first entry, even a -1. With sources for folders a (0) and b (1),
        // rows a/x and b/x both get 0.
        m_rowFile.push_back(fileOfName.try_emplace(FinalComponent(path), file).first->second);
    }
}

bool LoadAdListRules(std::span<const std::string> rowPaths, RulesLookup lookup, const std::string& oneFile,
                     AdListRules& rules, MessageSink& messages, FileSystem& fileSystem)
{
    // Reset first, so that a refused load leaves no rules from an earlier one in the caller's
    // object.
    rules = AdListRules();
    // The folders in the order of the rows that first name them.
    std::vector<std::string> folders;
    for (const std::string& path : rowPaths) {
        std::string folder = FolderOf(path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    // A folder that has gone takes its rules with it: the run would otherwise go on as if its ads
    // had none, and put them on the air where their rules keep them off.
    for (const std::string& folder : folders) {
        if (!folder.empty() && !fileSystem.IsFolder(folder)) {
            messages.ShowMessage(MissingMediaFolderMessage(folder));
            return false;
        }
    }
    switch (lookup) {
    case RulesLookup::None: return true;
    case RulesLookup::OneFile: {
        CampaignRules one;
        if (!LoadCampaignRules(oneFile, RulesFile::Required, one, messages, fileSystem))
            return false;
        rules = AdListRules(std::move(one), oneFile);
        return true;
    }
    case RulesLookup::BesideEachFile: break;
    }
    std::vector<CampaignRules> files;
    std::vector<AdListRules::Source> sources;
    for (const std::string& folder : folders) {
        // The folder and the file name are joined with nothing between them, so the folder must
        // bring its own closing separator.
        AdListRules::Source source{folder + std::string(kCampaignRulesFileName), false};
        CampaignRules file;
        if (!LoadCampaignRules(source.path, RulesFile::Optional, file, messages, fileSystem, &source.found))
            return false;
        // Both lists grow together, also for a folder without a rules file, which keeps their
        // indexes equal for MapRows.
        files.push_back(std::move(file));
        sources.push_back(std::move(source));
    }
    rules = AdListRules::BesideEachFile(std::move(files), std::move(sources), rowPaths);
    return true;
}

}  // namespace quorlin
