#pragma once

#include "campaign/CampaignRules.h"
#include "common/FileSystem.h"
#include "common/MessageSink.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

struct CampaignRulesError {
    int line = 0;  // 1 for the first
    std::string what;
};

// A media.rules file as its lines, so that one ad's line can be changed while every other line,
// comment and line end, and a byte-order mark, stay byte for byte as they were.
//
// The format: UTF-8 text, LF or CR LF line ends. Lines that are blank or whose first non-blank
// character is # say nothing. Every other line holds one ad's file name, then its rules as
// TAB-separated key=value fields (ParseAdRulesFields); an ad may have one line only.
class CampaignRulesFile {
public:
    // Reads every line; the first bad one is the error, and the rules are then empty.
    explicit CampaignRulesFile(std::string_view bytes = {});

    const std::optional<CampaignRulesError>& Error() const { return m_error; }
    const CampaignRules& Rules() const { return m_rules; }

    // Gives the ad these rules in a file without error: its line is rewritten where it stands,
    // dropped when the rules restrict nothing, or added at the end. False, changing nothing, for a
    // file with an error or a name that no line can hold (see CanHoldAdName).
    bool SetAdRules(const std::string& ad, const AdRules& rules);

    std::string Bytes() const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;  // "\n", "\r\n", or nothing on a last line without one
    };

    void Parse();
    std::string NewLineEnd() const;

    bool m_byteOrderMark = false;  // kept in front of the first line
    std::vector<Line> m_lines;
    CampaignRules m_rules;
    std::optional<CampaignRulesError> m_error;
};

// Whether an ad of that name can have a line: not empty, valid UTF-8, no TAB and no line end, and
// not taken for a blank or comment line.
bool CanHoldAdName(std::string_view ad);

// Where the rules of the ads of a media folder live: beside media.duration. The argument is a
// path in that folder (a media file or the "folder\*.ts" pattern of MediaPath); empty without one.
std::string CampaignRulesPath(const std::string& pathInMediaFolder);

// No campaign rules file comes near this size: a line for each of a thousand ads, with every rule
// given, takes about 125 KB. A larger file is refused before it is read whole into memory.
inline constexpr std::size_t kLargestRulesFileBytes = std::size_t{1} << 20;

enum class RulesFile {
    Optional,  // a missing file means no rules (media.rules beside the media)
    Required,  // the file was named: a missing file is a fault
};

// Reads the rules at the moment a run needs them. False after one message when the file cannot be
// read, is larger than kLargestRulesFileBytes or holds a bad line: the message names the file, and
// the line and what is wrong. found, when given, tells whether there was a file.
bool LoadCampaignRules(const std::string& path, RulesFile kind, CampaignRules& rules, MessageSink& messages,
                       FileSystem& fileSystem, bool* found = nullptr);

// The file as it stands for editing; a missing file is an empty one. None after one message when
// it cannot be read or holds a bad line, which then has to be put right in a text editor.
std::optional<CampaignRulesFile> OpenCampaignRules(const std::string& path, MessageSink& messages,
                                                   FileSystem& fileSystem);

// Reads the file afresh, gives the ad these rules and writes the file whole and safely (a temporary
// file beside it, renamed over it). False after one message when that cannot be done, a file that
// would grow past kLargestRulesFileBytes included; the file is then as it was.
bool SaveAdRules(const std::string& path, const std::string& ad, const AdRules& rules, MessageSink& messages,
                 FileSystem& fileSystem);

}  // namespace quorlin
