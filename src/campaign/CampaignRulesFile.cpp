/*
 * Reads, edits and writes a campaign rules file. The bytes are split into lines that keep their
 * own ends, Parse works the rules out of those lines, and Bytes() joins them again, so an unedited
 * file comes out as it went in. LoadCampaignRules and OpenCampaignRules share ReadRulesFile but
 * treat a missing file differently. SaveAdRules opens the file, changes one line and writes the
 * whole of it back. An edit relies on each entry's line number matching its place in m_lines,
 * which is why SetAdRules parses again after a change.
 */
#include "campaign/CampaignRulesFile.h"

#include "campaign/AdRulesText.h"
#include "common/DisplayText.h"
#include "common/PathRules.h"
#include "common/ReadAtMost.h"
#include "common/Utf8.h"

#include <algorithm>

namespace quorlin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Blank, or a comment: nothing for the rules.
bool SaysNothing(std::string_view text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    return first == text.end() || *first == '#';
}

// The fault quotes the line's own text, which may hold anything: a terminal or a message box shows
// it escaped, as report shows what it reads.
std::string BadLineMessage(const std::string& path, const CampaignRulesError& error)
{
    return "Bad campaign rules in '" + EscapedForDisplay(path) + "', line " + std::to_string(error.line) +
        ": " + EscapedForDisplay(error.what) + ".";
}

bool SameFileName(std::string_view a, std::string_view b)
{
#ifdef _WIN32
    // The names of one folder differ in more than ASCII case there.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Adding 32 takes 'A' (65) to 'a' (97). Bytes outside A to Z, those of multi-byte
               // UTF-8 characters included, have to match exactly.
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
#else
    return a == b;
#endif
}

// Missing is kept apart from Failed because only a missing file may be taken for an empty one;
// treating an unreadable file so would let a save replace its rules.
enum class ReadState { Read, Missing, Failed, TooLarge };

// The whole file. A file that cannot be opened counts as missing only when its folder does not
// list it (or cannot be listed): one that is there but unreadable must not pass for no rules. No
// more than one byte past kLargestRulesFileBytes is read.
ReadState ReadRulesFile(const std::string& path, std::string& bytes, FileSystem& fileSystem)
{
    switch (ReadAtMost(path, fileSystem, kLargestRulesFileBytes, bytes)) {
    case ReadOutcome::Read: return ReadState::Read;
    case ReadOutcome::TooLarge: return ReadState::TooLarge;
    case ReadOutcome::CannotRead:
    case ReadOutcome::Stopped: return ReadState::Failed;
    // Not settled yet: what follows tells a file that is not there from one that is there but does
    // not open.
    case ReadOutcome::CannotOpen: break;
    }
    if (fileSystem.IsFolder(path))
        return ReadState::Failed;
    const std::string name = FinalComponent(path);
    const auto names = fileSystem.ListFolder(FolderOf(path));
    const bool listed = names && std::any_of(names->begin(), names->end(), [&](const std::string& entry) {
                            return SameFileName(entry, name);
                        });
    return listed ? ReadState::Failed : ReadState::Missing;
}

std::string CannotReadMessage(const std::string& path)
{
    return "Can't read the campaign rules file '" + path + "'!";
}

std::string TooLargeMessage(const std::string& path)
{
    return "The campaign rules file '" + path + "' is larger than " + std::to_string(kLargestRulesFileBytes) +
        " bytes, far more than any campaign rules need: it is not read!";
}

}  // namespace

CampaignRulesFile::CampaignRulesFile(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark)) {
        m_byteOrderMark = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // A file that ends in a line feed leaves nothing after it, so no empty last line is added and
    // Bytes() gives back the same end.
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
        Line line;
        if (feed == std::string_view::npos) {
            line.text = std::string(bytes);
            bytes = {};
        } else {
            // A carriage return belongs to the line end only directly before the feed. In "ad\r\n"
            // the feed is at 3 and the return at 2, so the text is the first two bytes. A return
            // elsewhere stays in the text.
            const bool crlf = feed > 0 && bytes[feed - 1] == '\r';
            line.text = std::string(bytes.substr(0, crlf ? feed - 1 : feed));
            line.end = crlf ? "\r\n" : "\n";
            bytes.remove_prefix(feed + 1);
        }
        m_lines.push_back(std::move(line));
    }
    Parse();
}

void CampaignRulesFile::Parse()
{
    // Starts from nothing each time, since SetAdRules calls this again on lines that have changed.
    m_rules = CampaignRules();
    m_error.reset();
    // Drops the rules read so far along with setting the error, so that nobody applies the first
    // half of a bad file. Each use returns at once, which makes the first bad line the one
    // reported.
    const auto fail = [&](int number, std::string what) {
        m_error = CampaignRulesError{number, std::move(what)};
        m_rules = CampaignRules();
    };
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string_view text = m_lines[i].text;
        // This and the NUL test come before comments are skipped, so a comment line has to pass
        // them too.
        if (!IsValidUtf8(text))
            return fail(number, "the line is not UTF-8 text");
        if (text.find('\0') != std::string_view::npos)
            return fail(number, "the line holds a NUL character");
        if (SaysNothing(text))
            continue;
        const std::size_t tab = text.find('\t');
        if (tab == 0)
            return fail(number, "the line starts with a TAB where the ad's file name belongs");
        // The name is not trimmed: a blank before the TAB is part of it, and the ad is then looked
        // up with that blank.
        const std::string ad(text.substr(0, tab));
        AdRules rules;
        // A name without a TAB is a sound line. It gives the ad default rules and an entry of its
        // own, so the * line no longer applies to it.
        if (tab != std::string_view::npos) {
            if (std::string what = ParseAdRulesFields(text.substr(tab + 1), rules); !what.empty())
                return fail(number, std::move(what));
        }
        // Looked up before adding so that the message can name the earlier line; Add alone would
        // just answer false.
        if (const CampaignRules::Entry* first = m_rules.Find(ad))
            return fail(number,
                        "a second line for '" + ad + "', whose rules are on line " +
                            std::to_string(first->line));
        m_rules.Add(ad, std::move(rules), number);
    }
}

std::string CampaignRulesFile::NewLineEnd() const
{
    // The first line that has an end decides, so a line added to a CR LF file ends in CR LF. LF
    // serves a file with no line end at all.
    for (const Line& line : m_lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}

bool CampaignRulesFile::SetAdRules(const std::string& ad, const AdRules& rules)
{
    if (m_error || !CanHoldAdName(ad))
        return false;
    const std::string text = ad + FormatAdRulesFields(rules);
    if (const CampaignRules::Entry* entry = m_rules.Find(ad)) {
        // Entry lines count from 1 and m_lines from 0. This holds because Parse numbers blank and
        // comment lines as well.
        const auto at = m_lines.begin() + (entry->line - 1);
        if (rules.RestrictsAnything())
            at->text = text;
        else
            m_lines.erase(at);
    } else if (rules.RestrictsAnything()) {
        const std::string end = NewLineEnd();
        // A last line without an end gets one first; otherwise the new ad's name would run on from
        // its text.
        if (!m_lines.empty() && m_lines.back().end.empty())
            m_lines.back().end = end;
        m_lines.push_back({text, end});
    }
    // Dropping a line moves up those below it, so the line numbers in the entries have to be
    // worked out afresh before the next edit.
    Parse();
    return true;
}

std::string CampaignRulesFile::Bytes() const
{
    std::string bytes = m_byteOrderMark ? std::string(kByteOrderMark) : std::string();
    for (const Line& line : m_lines)
        bytes += line.text + line.end;
    return bytes;
}

bool CanHoldAdName(std::string_view ad)
{
    // The length 4 is given because the set holds a NUL, where a plain literal would end. A name
    // that starts with the byte-order mark is refused because on the first line the mark would be
    // taken off as the file's own.
    return !ad.empty() && IsValidUtf8(ad) &&
        ad.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string_view::npos && !SaysNothing(ad) &&
        !(ad.starts_with(kByteOrderMark));
}

std::string CampaignRulesPath(const std::string& pathInMediaFolder)
{
    if (pathInMediaFolder.empty())
        return {};
    return FolderOf(pathInMediaFolder) + std::string(kCampaignRulesFileName);
}

bool LoadCampaignRules(const std::string& path, RulesFile kind, CampaignRules& rules, MessageSink& messages,
                       FileSystem& fileSystem, bool* found)
{
    // Cleared before anything can fail, so a caller that gets false holds no rules from an earlier
    // load.
    rules = CampaignRules();
    std::string bytes;
    const ReadState state = ReadRulesFile(path, bytes, fileSystem);
    // A file that is unreadable or too large still counts as found.
    if (found)
        *found = state != ReadState::Missing;
    switch (state) {
    case ReadState::Missing:
        if (kind == RulesFile::Optional)
            return true;
        messages.ShowMessage("There is no campaign rules file '" + path + "'!");
        return false;
    case ReadState::Failed: messages.ShowMessage(CannotReadMessage(path)); return false;
    case ReadState::TooLarge: messages.ShowMessage(TooLargeMessage(path)); return false;
    case ReadState::Read: break;
    }
    const CampaignRulesFile file(bytes);
    if (file.Error()) {
        messages.ShowMessage(BadLineMessage(path, *file.Error()));
        return false;
    }
    rules = file.Rules();
    return true;
}

std::optional<CampaignRulesFile> OpenCampaignRules(const std::string& path, MessageSink& messages,
                                                   FileSystem& fileSystem)
{
    std::string bytes;
    switch (ReadRulesFile(path, bytes, fileSystem)) {
    case ReadState::Failed: messages.ShowMessage(CannotReadMessage(path)); return std::nullopt;
    case ReadState::TooLarge: messages.ShowMessage(TooLargeMessage(path)); return std::nullopt;
    // A missing file goes on as an empty one, so saving the first rule creates it.
    case ReadState::Missing:
    case ReadState::Read: break;
    }
    CampaignRulesFile file(bytes);
    if (file.Error()) {
        messages.ShowMessage(BadLineMessage(path, *file.Error()) +
                             "\n\nPut it right in a text editor, then edit the rules here.");
        return std::nullopt;
    }
    return file;
}

bool SaveAdRules(const std::string& path, const std::string& ad, const AdRules& rules, MessageSink& messages,
                 FileSystem& fileSystem)
{
    std::optional<CampaignRulesFile> file = OpenCampaignRules(path, messages, fileSystem);
    if (!file)
        return false;
    // Points into the rules of file, which SetAdRules builds anew: not to be used after that call.
    const CampaignRules::Entry* before = file->Rules().Find(ad);
    // With a line, the same rules change nothing; without one, rules that restrict nothing need
    // none. A line that holds just the ad's name therefore stays when empty rules are saved, and
    // keeps the * line from applying.
    if (before ? before->rules == rules : !rules.RestrictsAnything())
        return true;  // nothing to change: the file stays exactly as it is
    if (!CanHoldAdName(ad)) {
        messages.ShowMessage("The ad '" + ad + "' cannot have campaign rules: a line of '" + path +
                             "' cannot hold its name.");
        return false;
    }
    // The result needs no look: both causes of a refusal, a file with an error and a name no line
    // can hold, have been ruled out above.
    file->SetAdRules(ad, rules);
    const std::string bytes = file->Bytes();
    // A file no run would read.
    if (bytes.size() > kLargestRulesFileBytes) {
        messages.ShowMessage("Can't write the campaign rules file '" + path + "': it would be larger than " +
                             std::to_string(kLargestRulesFileBytes) + " bytes!");
        return false;
    }
    const std::unique_ptr<OutputFile> output = fileSystem.CreateOutput(path);
    // The order counts: Commit is reached only after the whole text was written, so a failed write
    // does not replace the file.
    if (!output || !output->Write(bytes) || !output->Commit()) {
        messages.ShowMessage("Can't write the campaign rules file '" + path + "'!");
        return false;
    }
    return true;
}

}  // namespace quorlin
