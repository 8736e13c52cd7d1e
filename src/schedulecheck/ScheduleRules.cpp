/*
 * Holds one schedule document against the form this program writes, by a table of rules that share
 * one signature: each reads the same view and only adds problems to the report. No rule uses
 * another's result, but they divide the work. Where a counting or time check meets a value it
 * cannot parse, it passes over it and leaves the naming to the attribute rule, so that one mistake
 * gives one problem. CheckScheduleBytes stands outside the table, because it works on raw bytes
 * and can run when no document could be read. The checks report through Findings objects, which
 * cap the number of problems and add a closing count when they are destroyed.
 */
#include "schedulecheck/ScheduleRules.h"

#include "common/PathRules.h"
#include "common/SameText.h"
#include "common/Utf8.h"
#include "schedule/AvailInstantReader.h"
#include "schedule/LocalClockInstants.h"
#include "schedule/NetworkName.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleValueText.h"
#include "schedule/TimeFormat.h"
#include "schedule/TimeZoneTable.h"
#include "schedulecheck/SpotBudgetInference.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace quorlin {
namespace {

// Both are attribute values compared as text; nothing is fetched from them.
constexpr std::string_view kSchemaVersion = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view kNamespace = "http://www.scte.org/schemas/118-3/201X";

// Adds one rule's findings for one document, up to kFindingsPerRule, and then says how many more
// there were, so that a file broken throughout does not bury everything else.
class Findings {
public:
    Findings(std::string_view path, ScheduleCheckReport& report, ScheduleRule rule)
        : m_path(path), m_report(report), m_rule(rule)
    {}
    Findings(const ScheduleFileView& file, ScheduleCheckReport& report, ScheduleRule rule)
        : Findings(file.path, report, rule)
    {}
    // A copy would have a destructor of its own and add the closing count a second time.
    Findings(const Findings&) = delete;
    Findings& operator=(const Findings&) = delete;
    ~Findings()
    {
        // Runs when the rule returns, so the closing count follows the rule's last problem. Five
        // findings above the limit give "5 more like these".
        if (m_count > kFindingsPerRule) {
            m_report.Add(std::string(m_path), 0, m_rule,
                         std::to_string(m_count - kFindingsPerRule) + " more like these");
        }
    }

    void Add(int line, std::string message)
    {
        if (++m_count <= kFindingsPerRule)
            m_report.Add(std::string(m_path), line, m_rule, std::move(message));
    }

private:
    // A view, so the path must outlive the object. That holds for objects local to a rule.
    std::string_view m_path;
    ScheduleCheckReport& m_report;
    ScheduleRule m_rule;
    // Counts the findings offered, also those above the limit that are not reported.
    int m_count = 0;
};

std::string Quoted(std::string_view text)
{
    // Quotation marks and controls inside the text stay as they are here; ScheduleCheckReport::Add
    // escapes the message for display.
    return "\"" + std::string(text) + "\"";
}

std::string Element(const ScheduleNode& node)
{
    return "<" + std::string(node.name) + ">";
}

// --- Bytes ----------------------------------------------------------------------------------

// Bytes that XML 1.0 does not allow stand out among the ASCII of a schedule: every C0 control but
// TAB, LF and CR.
bool IsForbiddenControl(unsigned char c)
{
    // DEL, 0x7F, is not among them: XML 1.0 allows it.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// --- Elements -------------------------------------------------------------------------------

void CheckStructure(const ScheduleFileView& file, ScheduleCheckReport& report)
{
    Findings findings(file, report, ScheduleRule::Structure);
    const ScheduleDocument& document = file.document;
    if (document.declaration.name.empty()) {
        findings.Add(1, "has no XML declaration");
    } else {
        const std::string_view version = document.declaration.Value("version");
        std::string encoding(document.declaration.Value("encoding"));
        // Folded to lower case, so that UTF-8 and utf-8 both pass. The lambda takes an unsigned
        // char because tolower is undefined for negative values.
        std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (version != "1.0" || encoding != "utf-8")
            findings.Add(document.declaration.line, "the XML declaration is not version 1.0, encoding utf-8");
    }
    if (document.root.name != "Schedule")
        findings.Add(document.root.line,
                     "the root element is " + Element(document.root) + ", not <Schedule>");
    if (document.programs.size() != 1) {
        findings.Add(document.root.line,
                     "<Schedule> holds " + std::to_string(document.programs.size()) +
                         " <Program> elements instead of one");
    }
    for (const ScheduleProgram& program : document.programs) {
        for (const ScheduleWindow& window : program.windows) {
            // A window without an avail is found here only: the rules that go from avail to avail
            // never come to it.
            if (window.avails.size() != 1) {
                findings.Add(window.node.line,
                             "<Window> holds " + std::to_string(window.avails.size()) +
                                 " <Avail> elements instead of one");
            }
        }
    }
    // The "#text" entry cannot be mistaken for an element, since no XML name begins with that
    // sign.
    for (const ScheduleNode& stray : document.strays) {
        if (stray.name == "#text")
            findings.Add(stray.line, "text between the elements");
        else
            findings.Add(stray.line, Element(stray) + " is out of place here");
    }
}

// --- Attributes -----------------------------------------------------------------------------

bool IsDurationText(std::string_view text)
{
    // Four two-character fields as FormatDuration prints them; the frames are always 00.
    return text.size() == 8 && text.ends_with("00") &&
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// A duration text of a second or more: FormatDuration gives a minus sign to every field of a
// negative count, and zeros alone to none.
bool IsPositiveDurationText(std::string_view text)
{
    // Expects a text that IsDurationText has accepted, as it looks for no other characters.
    // "00000000" fails for want of a digit other than zero, and "00000100", one second, passes.
    return text.find('-') == std::string_view::npos && text.find_first_not_of('0') != std::string_view::npos;
}

// What the catalogue refuses: an ad of no length, or less, never reaches a schedule.
constexpr std::string_view kNoLength = "no ad lasts 0 s or less";

// Each kind has its test in AttributeCheck::Problem. A kind added here without a case there would
// fall through to the empty text at its end, and any value would pass.
enum class ValueKind { Fixed, ZoneId, Network, BroadcastDate, DateTime, Duration, Count, AdId, Name, Length };

struct AttributeRule {
    std::string_view name;
    ValueKind kind;
    // Read for ValueKind::Fixed only; the other kinds leave it empty.
    std::string_view fixed = {};
};

// The order is that of the written file, which lets InRuleOrder match a node in one pass.
// Attributes in another order are no problem in themselves; they only take the slower way through
// Check. The address of each table also serves as its identity in Confirmed.
constexpr std::array kScheduleAttributes{
    AttributeRule{"level", ValueKind::Fixed, "0"},
    AttributeRule{"revision", ValueKind::Fixed, "1"},
    AttributeRule{"zoneName", ValueKind::ZoneId},
    AttributeRule{"networkName", ValueKind::Network},
    AttributeRule{"broadcastDate", ValueKind::BroadcastDate},
    AttributeRule{"begDateTime", ValueKind::DateTime},
    AttributeRule{"endDateTime", ValueKind::DateTime},
    AttributeRule{"schemaVersion", ValueKind::Fixed, kSchemaVersion},
    AttributeRule{"xmlns", ValueKind::Fixed, kNamespace},
};
// The availCount is held to this text, not to the number of avails in the document.
constexpr std::array kProgramAttributes{
    AttributeRule{"availCount", ValueKind::Fixed, "255"},
    AttributeRule{"uniqueProgramId", ValueKind::Fixed, "1"},
    AttributeRule{"programStart", ValueKind::DateTime},
};
constexpr std::array kWindowAttributes{
    AttributeRule{"windowStart", ValueKind::DateTime},
    AttributeRule{"windowDuration", ValueKind::Duration},
};
// Here availNum need only be a whole number from 1; whether the numbers follow each other is for
// CheckCounting.
constexpr std::array kAvailAttributes{
    AttributeRule{"availNum", ValueKind::Count},
    AttributeRule{"availInWindow", ValueKind::Fixed, "1"},
    AttributeRule{"availStart", ValueKind::DateTime},
};
// The length is judged against the adId of the same node, which is looked up by name, so the place
// of the two in this table does not matter for that.
constexpr std::array kSpotAttributes{
    AttributeRule{"schedSource", ValueKind::Fixed, "Local"},
    AttributeRule{"adId", ValueKind::AdId},
    AttributeRule{"spotId", ValueKind::Name},
    AttributeRule{"length", ValueKind::Length},
    AttributeRule{"positionInAvail", ValueKind::Count},
    AttributeRule{"trafficId", ValueKind::Count},
    AttributeRule{"eventType", ValueKind::Fixed, "LOI"},
};

// Judges the nodes of one document and remembers things from node to node: the suffix of
// begDateTime, the lengths of recent ads, and where the attribute names point. These pointers lead
// into the document's text, so an object must serve one document only and must not outlive it.
class AttributeCheck {
public:
    AttributeCheck(const ScheduleFileView& file, ScheduleCheckReport& report)
        : m_findings(file, report, ScheduleRule::Attributes)
    {
        // When begDateTime does not parse, m_suffix stays empty and there is nothing to compare
        // with: each other time then passes if its suffix is in the time-zone list.
        if (const auto begin = ParseIsoDateTime(file.document.root.Value("begDateTime"))) {
            m_suffix = begin->suffix;
            m_suffixIsRow = FindTimeZoneByLabel(begin->suffix).has_value();
        }
    }

    void Check(const ScheduleNode& node, std::span<const AttributeRule> rules)
    {
        // As written, each attribute stands once, in the order of the rules, and is judged there.
        if (InRuleOrder(node, rules)) {
            for (std::size_t i = 0; i < rules.size(); ++i)
                Judge(node, rules[i], node.attributes[i].value);
            return;
        }
        // Anything not exactly as written comes here: doubled and unknown attributes first, then
        // the missing ones. The attributes that are present are still judged, so a stray one does
        // not hide a bad value beside it.
        for (std::size_t i = 0; i < node.attributes.size(); ++i) {
            const std::string name(node.attributes[i].name);
            // Compares with every earlier attribute, so a name that stands three times gives three
            // findings: one at its second place and two at its third.
            for (std::size_t j = 0; j < i; ++j) {
                if (node.attributes[j].name == name)
                    m_findings.Add(node.line, Element(node) + " has the attribute " + name + " twice");
            }
            if (std::none_of(rules.begin(), rules.end(),
                             [&](const AttributeRule& r) { return r.name == name; }))
                m_findings.Add(node.line,
                               Element(node) + " has an attribute " + name + " that schedules do not carry");
        }
        for (const AttributeRule& rule : rules) {
            const std::string_view* value = node.Find(rule.name);
            if (!value)
                m_findings.Add(node.line, Element(node) + " has no " + std::string(rule.name) + " attribute");
            else
                Judge(node, rule, *value);
        }
    }

private:
    // The names of the last node found in rule order, by where they point: the reader gives the
    // nodes of a document one copy of each name where it can, and names that point to the same
    // text are the same.
    struct Confirmed {
        const AttributeRule* rules = nullptr;
        std::vector<const char*> names;
    };

    bool InRuleOrder(const ScheduleNode& node, std::span<const AttributeRule> rules)
    {
        // With equal counts the three-iterator std::equal calls below cannot run past the node's
        // attributes.
        if (node.attributes.size() != rules.size())
            return false;
        // There is at most one entry for each table of rules, so this search stays short.
        Confirmed* confirmed = nullptr;
        for (Confirmed& c : m_confirmed) {
            if (c.rules == rules.data())
                confirmed = &c;
        }
        // Comparing pointers is enough to accept a node, not to refuse one: the same name may
        // stand at another address, so a mismatch goes on to compare the text.
        if (confirmed &&
            std::equal(confirmed->names.begin(), confirmed->names.end(), node.attributes.begin(),
                       [](const char* name, const ScheduleAttribute& a) { return name == a.name.data(); }))
            return true;
        if (!std::equal(
                rules.begin(), rules.end(), node.attributes.begin(),
                [](const AttributeRule& rule, const ScheduleAttribute& a) { return rule.name == a.name; }))
            return false;
        if (!confirmed)
            confirmed = &m_confirmed.emplace_back(Confirmed{rules.data(), {}});
        // The latest node replaces the one before, so that nodes which share its names are matched
        // by pointer from here on.
        confirmed->names.clear();
        for (const ScheduleAttribute& a : node.attributes)
            confirmed->names.push_back(a.name.data());
        return true;
    }

    // The quick tests may only accept. A value they do not accept goes to Problem, which judges it
    // anew and may still find it right, so a quick test must never be laxer than the case of the
    // same kind there.
    void Judge(const ScheduleNode& node, const AttributeRule& rule, std::string_view value)
    {
        // What almost every value is, seen without making a message.
        switch (rule.kind) {
        case ValueKind::Fixed:
            if (SameText(value, rule.fixed))
                return;
            break;
        case ValueKind::Count:
            if (const auto number = ParseDecimal(value); number && *number >= 1)
                return;
            break;
        case ValueKind::AdId:
            if (const auto seconds = ParseAdIdSeconds(value); seconds && *seconds > 0)
                return;
            break;
        case ValueKind::Name:
            if (!value.empty())
                return;
            break;
        case ValueKind::Length:
            if (const std::string* expected = ExpectedLength(node.Value("adId"));
                expected && value == *expected)
                return;
            break;
        default: break;
        }
        if (std::string problem = Problem(node, rule, value); !problem.empty())
            m_findings.Add(node.line,
                           Element(node) + " " + std::string(rule.name) + "=" + Quoted(value) + ": " +
                               problem);
    }

    std::string Problem(const ScheduleNode& node, const AttributeRule& rule, std::string_view value)
    {
        switch (rule.kind) {
        case ValueKind::Fixed: return value == rule.fixed ? "" : "written as " + Quoted(rule.fixed);
        case ValueKind::ZoneId: return IsValidZoneId(value) ? "" : "a zone ID is four hexadecimal digits";
        case ValueKind::Network: return value == NetworkName ? "" : "written as " + Quoted(NetworkName);
        case ValueKind::BroadcastDate: return ParseBroadcastDate(value) ? "" : "not a date written YYYYMMDD";
        case ValueKind::DateTime: {
            const auto parsed = ParseIsoDateTime(value);
            if (!parsed)
                return "not a date and time written YYYY-MM-DDThh:mm:ss with a zone suffix";
            // For a suffix equal to begDateTime's the answer worked out in the constructor is
            // used, which saves a search of the time-zone list for nearly every time in a regular
            // document.
            const bool sameAsBegin = m_suffix && parsed->suffix == *m_suffix;
            const bool isRow = sameAsBegin ? m_suffixIsRow : FindTimeZoneByLabel(parsed->suffix).has_value();
            // A listed suffix passes when it equals begDateTime's or when there is none to compare
            // with. A listed suffix that differs, such as one an hour off after a clock change,
            // has to pass IsClockOffset.
            if (isRow && (sameAsBegin || !m_suffix))
                return "";
            // Written with the clock's own offset, the suffix changes with the clock and may be
            // an offset the list has no row for: right when the clock is at it in that instant.
            if (IsClockOffset(*parsed))
                return "";
            if (!isRow)
                return "the suffix " + Quoted(parsed->suffix) + " is not a row of the time-zone list";
            // Reached only with a listed suffix that differs from a known one, so m_suffix is set
            // here.
            return "the suffix differs from begDateTime's " + Quoted(*m_suffix);
        }
        case ValueKind::Duration: return IsDurationText(value) ? "" : "not a duration written hhmmssff";
        case ValueKind::Count: {
            const auto number = ParseDecimal(value);
            return number && *number >= 1 ? "" : "not a whole number from 1";
        }
        case ValueKind::AdId: {
            const auto seconds = ParseAdIdSeconds(value);
            if (!seconds)
                return "not the ad's seconds followed by \"sec\"";
            return *seconds > 0 ? "" : std::string(kNoLength);
        }
        case ValueKind::Name: return value.empty() ? "no media file name" : "";
        case ValueKind::Length: {
            const std::string_view adId = node.Value("adId");
            const std::string* expected = ExpectedLength(adId);
            // A length that its adId gives is right here; the adId rule names one of no length.
            if (!expected) {
                // Without a length from the adId, the value is still held to the written form and
                // to more than zero seconds.
                if (!IsDurationText(value))
                    return "not a duration written hhmmssff";
                return IsPositiveDurationText(value) ? "" : std::string(kNoLength);
            }
            return value == *expected ? "" : "adId gives " + Quoted(*expected);
        }
        }
        return "";
    }

    // Whether the local clock reads the text's date and time in the instant its suffix names.
    bool IsClockOffset(const IsoDateTimeText& text)
    {
        // Taking the offset from the local time gives the instant, and the clock must show the
        // same local time there. Noon with an offset of -18000 s is 17:00 UTC, and passes if the
        // local clock reads noon at 17:00 UTC. A suffix that is no offset fails.
        const std::optional<std::int32_t> offset = ParseOffsetSuffix(text.suffix);
        return offset && m_clock.Convert(LocalSeconds(text.local) - *offset) == text.local;
    }

    // The length an adId gives, null when it gives none; the few ads of a document are worked
    // out once each.
    const std::string* ExpectedLength(std::string_view adId)
    {
        // The result points into m_lengths and holds only until the next call, which may erase or
        // move entries. For "30sec" it is the text "00003000".
        for (const auto& [id, length] : m_lengths) {
            if (SameText(id, adId))
                return length ? &*length : nullptr;
        }
        // An adId that gives no seconds is remembered too, with an empty length, so it is not
        // parsed again for each spot.
        const auto seconds = ParseAdIdSeconds(adId);
        std::optional<std::string> length;
        if (seconds)
            length = FormatDuration(*seconds);
        // Makes room by dropping the entry added first, however often it was used, so a document
        // with a new adId in every spot cannot make the list grow.
        if (m_lengths.size() >= kRememberedLengths)
            m_lengths.erase(m_lengths.begin());
        m_lengths.emplace_back(std::string(adId), std::move(length));
        return m_lengths.back().second ? &*m_lengths.back().second : nullptr;
    }

    static constexpr std::size_t kRememberedLengths = 16;
    Findings m_findings;
    // Empty when begDateTime is missing or does not parse.
    std::optional<std::string> m_suffix;
    bool m_suffixIsRow = false;
    LocalTimeCache m_clock;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_lengths;
    std::vector<Confirmed> m_confirmed;
};

void CheckAttributes(const ScheduleFileView& file, ScheduleCheckReport& report)
{
    const ScheduleDocument& document = file.document;
    AttributeCheck check(file, report);
    // A root of another name is reported by CheckStructure and not held to these attributes as
    // well. The programs below it are checked either way.
    if (document.root.name == "Schedule")
        check.Check(document.root, kScheduleAttributes);
    for (const ScheduleProgram& program : document.programs) {
        check.Check(program.node, kProgramAttributes);
        for (const ScheduleWindow& window : program.windows) {
            check.Check(window.node, kWindowAttributes);
            for (const ScheduleAvail& avail : window.avails) {
                check.Check(avail.node, kAvailAttributes);
                for (const ScheduleSpot& spot : avail.spots)
                    check.Check(spot.node, kSpotAttributes);
            }
        }
    }
    // The program starts with its day.
    Findings findings(file, report, ScheduleRule::Attributes);
    // These go to a Findings of their own, with its own limit, so they are reported even when the
    // attribute findings above have used up theirs. The texts are compared as written, not as
    // instants, and a missing one was named above.
    for (const ScheduleProgram& program : document.programs) {
        const std::string_view* start = program.node.Find("programStart");
        const std::string_view* begin = document.root.Find("begDateTime");
        if (start && begin && *start != *begin)
            findings.Add(program.node.line,
                         "<Program> programStart=" + Quoted(*start) + " differs from begDateTime " +
                             Quoted(*begin));
    }
}

// --- Counters -------------------------------------------------------------------------------

void CheckCounting(const ScheduleFileView& file, ScheduleCheckReport& report)
{
    Findings findings(file, report, ScheduleRule::Counting);
    // A number is wrong when it follows neither the one before nor its place in the count, so a
    // changed number is one finding and so is a left-out one: 1, 7, 3 blames the 7 only, and
    // 1, 2, 4, 5 the 4 only.
    struct Counter {
        // How many numbers were expected so far, this one included.
        std::int64_t place = 0;
        // The number read last, right or wrong, or the place when it could not be read.
        std::int64_t last = 0;
    };
    const auto expect = [&](const ScheduleNode& node, std::string_view attribute, Counter& counter) {
        ++counter.place;
        const auto value = ParseDecimal(node.Value(attribute));
        if (!value) {
            // Taking the place for the number lets the count go on: in 1, x, 3 the 3 is right.
            counter.last = counter.place;  // the attribute rule names it
            return;
        }
        // In 1, 7, 3 the 7 is neither 1 + 1 nor its place, 2; the 3 is not 7 + 1 but is its place.
        // In 1, 2, 4, 5 the 4 is neither 3 nor in place 3, and the 5 is right because it follows
        // the 4.
        if (*value != counter.last + 1 && *value != counter.place) {
            findings.Add(node.line,
                         Element(node) + " " + std::string(attribute) + " is " + std::to_string(*value) +
                             " where " + std::to_string(counter.last + 1) + " comes next");
        }
        counter.last = *value;
    };
    Counter availNum;
    Counter trafficId;
    file.document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        expect(avail.node, "availNum", availNum);
        // Starts anew in each avail, while availNum and trafficId run on through the whole
        // document.
        Counter position;
        for (const ScheduleSpot& spot : avail.spots) {
            expect(spot.node, "positionInAvail", position);
            expect(spot.node, "trafficId", trafficId);
        }
    });
}

// --- Times ----------------------------------------------------------------------------------

std::string Seconds(std::int64_t seconds)
{
    return std::to_string(seconds) + " s";
}

// The avails of a day that begins at dayStart, in time order, one period apart, each framed by
// its window; what does not fit, as (line, message).
std::vector<std::pair<int, std::string>> AvailTimes(const ScheduleFileView& file, Instant dayStart,
                                                    Instant dayEnd, const std::string& suffix,
                                                    std::string_view endText)
{
    const ScheduleNode& root = file.document.root;
    // Collected and not reported, since CheckTimes may run this for several readings of the day
    // and keeps the findings of one.
    std::vector<std::pair<int, std::string>> found;
    const auto add = [&](int line, std::string message) { found.emplace_back(line, std::move(message)); };
    AvailInstantReader reader(dayStart);
    std::string windowLength;  // of three periods, once the period is known
    // Whether the clock reads the text at the instant: a window where the day's rhythm puts it, as
    // almost every window is, is found without asking the clock which instants read its text.
    LocalTimeCache clock;
    // Where the spots of the avail just read end: they must end by the next avail's start. Only
    // avails read one after the other are compared.
    struct SpotsEnd {
        Instant end = 0;
        int line = 0;
        std::string_view startText;
        std::int64_t seconds = 0;
    };
    std::optional<SpotsEnd> spotsBefore;
    file.document.ForEachAvail([&](const ScheduleWindow& window, const ScheduleAvail& avail) {
        const std::string_view startText = avail.node.Value("availStart");
        const int line = avail.node.line;
        // Taken before Next moves the reader on, so that the step between the two avails can be
        // measured below.
        const std::optional<Instant> previous = reader.Previous();
        const AvailInstantReader::Reading reading = reader.Next(window, avail);
        // Emptied before the outcomes that return early, so an avail whose time cannot be used
        // breaks the chain and the avails on either side of it are not compared.
        const std::optional<SpotsEnd> before = std::exchange(spotsBefore, std::nullopt);
        switch (reading.outcome) {
        case AvailInstantReader::Outcome::NotATime: return;  // the attribute rule names it
        case AvailInstantReader::Outcome::Skipped:
            add(line, "availStart " + std::string(startText) + " is skipped by the local clock");
            return;
        case AvailInstantReader::Outcome::NotAfter:
            add(line,
                reading.first
                    ? "the first avail, at " + std::string(startText) + ", starts before the day"
                    : "the avail at " + std::string(startText) + " does not come after the one before");
            return;
        case AvailInstantReader::Outcome::Read: break;
        }
        const Instant start = reading.start;
        const std::optional<std::int64_t> period = reader.Period();
        // Spots of 120 s from second 1000 end at 1120: a next avail at 1120 is right, and one at
        // 1100 is overrun by 20 s. The finding goes to the avail that holds the spots, not to the
        // one it runs into.
        if (before && before->end > start) {
            add(before->line,
                "the avail at " + std::string(before->startText) + " holds " + Seconds(before->seconds) +
                    " of spots, which run " + Seconds(before->end - start) +
                    " past the start of the next avail, at " + std::string(startText));
        }
        // An avail whose spot seconds cannot be worked out leaves nothing to compare the next one
        // with.
        if (const std::optional<std::int64_t> seconds = AvailSpotSeconds(avail))
            spotsBefore = SpotsEnd{start + *seconds, line, startText, *seconds};
        if (reading.first && start != dayStart)
            add(line, "the first avail starts at " + std::string(startText) + ", not when the day begins");
        // An avail in the very second of dayEnd is too late as well.
        if (start >= dayEnd)
            add(line, "the avail at " + std::string(startText) + " starts when the day has ended");
        if (previous && period) {
            if (windowLength.empty())
                windowLength = FormatDuration(3 * *period);
            const std::int64_t step = start - *previous;
            if (step != *period)
                add(line,
                    "the avail at " + std::string(startText) + " starts " + Seconds(step) +
                        " after the one before; the avails before came every " + Seconds(*period));
        }
        // The window begins one period before its avail and lasts three periods. A duration that
        // no window can have is the attribute rule's to name.
        const std::string_view windowDuration = window.node.Value("windowDuration");
        const auto windowStart = ParseIsoDateTime(window.node.Value("windowStart"));
        // Only the window's first avail is held against it. Further avails are a problem of
        // structure already and would otherwise give a second finding for the same window.
        if (windowStart && IsDurationText(windowDuration) && &avail == &window.avails.front()) {
            // With a period of 1800 s, an avail at 12:00 needs a window from 11:30 that lasts 5400
            // s, written "01300000".
            bool framed = period && windowDuration == windowLength &&
                clock.Convert(start - *period) == windowStart->local;
            if (!framed) {
                // Tries each instant the window's text can mean. While no period is known, as at
                // the first avail, the lead stands in for it: a window that begins 600 s before
                // its avail must last 1800 s, "00300000".
                for (const Instant w : InstantsOfLocalTime(windowStart->local)) {
                    const std::int64_t lead = start - w;
                    if (lead > 0 && (!period || lead == *period) &&
                        FormatDuration(3 * lead) == windowDuration)
                        framed = true;
                }
            }
            if (!framed)
                add(window.node.line,
                    "the window does not begin one period before its avail and last three periods");
        }
    });
    // With a period of 1800 s and a day that ends at second 86399, a last avail at 84600 is right,
    // since the next would come at 86400. A last avail at 82800 is a problem, as one at 84600
    // would still fit. Without an avail or a period nothing can be said.
    const std::optional<Instant> previous = reader.Previous();
    const std::optional<std::int64_t> period = reader.Period();
    if (previous && period && *previous + *period < dayEnd) {
        add(root.line,
            "the avails stop at " + FormatIsoDateTime(*previous, suffix) + " although the day runs to " +
                std::string(endText) + "; an avail every " + Seconds(*period) + " would go on");
    }
    return found;
}

void CheckTimes(const ScheduleFileView& file, ScheduleCheckReport& report)
{
    Findings findings(file, report, ScheduleRule::Times);
    const ScheduleNode& root = file.document.root;
    const std::string_view beginText = root.Value("begDateTime");
    const std::string_view endText = root.Value("endDateTime");
    const auto begin = ParseIsoDateTime(beginText);
    const auto end = ParseIsoDateTime(endText);
    const auto date = ParseBroadcastDate(root.Value("broadcastDate"));
    // Needs only the beginning and the date, so it is judged before an unreadable end stops the
    // rule.
    if (begin && date && begin->local.date != *date)
        findings.Add(root.line,
                     "broadcastDate " + std::string(root.Value("broadcastDate")) +
                         " is not the date of begDateTime");
    if (!begin || !end)
        return;  // the attribute rule names them

    const std::vector<Instant> begins = InstantsOfLocalTime(begin->local);
    const std::vector<Instant> ends = InstantsOfLocalTime(end->local);
    if (begins.empty())
        findings.Add(root.line, "begDateTime " + std::string(beginText) + " is skipped by the local clock");
    if (ends.empty())
        findings.Add(root.line, "endDateTime " + std::string(endText) + " is skipped by the local clock");
    if (begins.empty() || ends.empty())
        return;
    // The latest end against the earliest beginning: if even these are the wrong way round, no
    // reading fits. Past this test at least one pair is tried below, so best is set when it is
    // used.
    if (ends.back() < begins.front()) {
        findings.Add(root.line, "endDateTime " + std::string(endText) + " comes before begDateTime");
        return;
    }
    // A document that begins or ends in an hour the clock repeats may mean either instant: this
    // program ends a day whose To time falls in that hour at its first run, another writer may
    // mean the second. The document is judged by the reading that fits it best, the earliest
    // start and the latest end when the readings fit alike.
    std::optional<std::vector<std::pair<int, std::string>>> best;
    // Counts down from the latest end; the test comes before the decrement, so the unsigned index
    // stops after 0.
    for (std::size_t e = ends.size(); e-- > 0;) {
        const Instant dayEnd = ends[e];
        for (const Instant dayStart : begins) {
            // The beginnings are in ascending order, so those after this one lie past the end too.
            if (dayStart > dayEnd)
                break;
            auto found = AvailTimes(file, dayStart, dayEnd, begin->suffix, endText);
            // Only a smaller number of findings replaces the best, so of readings that fit alike
            // the one tried first stays: the latest end with the earliest beginning.
            if (!best || found.size() < best->size())
                best = std::move(found);
        }
    }
    for (auto& [line, message] : *best)
        findings.Add(line, std::move(message));
}

// --- Spot budget ----------------------------------------------------------------------------

// Only a budget the caller knows can be exceeded: one inferred from the document is never less
// than its fullest avail (SpotBudgetInference.h says why).
void CheckSpotBudget(const ScheduleFileView& file, ScheduleCheckReport& report)
{
    if (!file.spotBudget)
        return;
    Findings findings(file, report, ScheduleRule::SpotBudget);
    const std::int64_t highest = *file.spotBudget;
    const std::string budget = "the spot budget of " + Seconds(highest);
    file.document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        const auto seconds = AvailSpotSeconds(avail);
        // An avail may fill the budget exactly: with 120 s, spots of 120 s pass and spots of 121 s
        // do not.
        if (seconds && *seconds > highest) {
            findings.Add(avail.node.line,
                         "the avail at " + std::string(avail.node.Value("availStart")) + " holds " +
                             Seconds(*seconds) + " of spots, more than " + budget);
        }
    });
}

// --- File name ------------------------------------------------------------------------------

void CheckFileName(const ScheduleFileView& file, ScheduleCheckReport& report)
{
    if (file.path.empty())
        return;
    Findings findings(file, report, ScheduleRule::FileName);
    const std::string name = FinalComponent(file.path);
    // DATE-ZONE-NETWORK-REVISION.sch; the zone ID holds no hyphen when it is valid.
    std::vector<std::string> parts;
    // Cuts the name at each hyphen, and the rest after the last one becomes the final part:
    // DATE-ZONE-NETWORK-3.sch gives DATE, ZONE, NETWORK and 3.sch.
    std::size_t from = 0;
    for (std::size_t dash = name.find('-'); dash != std::string::npos; dash = name.find('-', from)) {
        parts.push_back(name.substr(from, dash - from));
        from = dash + 1;
    }
    parts.push_back(name.substr(from));
    const ScheduleNode& root = file.document.root;
    // The order of the tests matters: the count makes parts[3] exist, and the ending makes it long
    // enough to take 4 characters off. The revision must be a number but is not compared with the
    // document.
    if (parts.size() != 4 || !parts[3].ends_with(".sch") ||
        !ParseDecimal(parts[3].substr(0, parts[3].size() - 4))) {
        findings.Add(0,
                     "the file name is not DATE-ZONE-NETWORK-REVISION.sch, so it cannot be checked against "
                     "the document");
        return;
    }
    const auto compare = [&](std::string_view what, std::string_view attribute, const std::string& inName) {
        const std::string_view* value = root.Find(attribute);
        // An attribute that is missing is passed over, and the texts must be equal to the letter,
        // upper and lower case included.
        if (value && *value != inName)
            findings.Add(root.line,
                         "the file name gives the " + std::string(what) + " " + inName + ", the document " +
                             std::string(*value));
    };
    compare("broadcast date", "broadcastDate", parts[0]);
    compare("zone ID", "zoneName", parts[1]);
    compare("network", "networkName", parts[2]);
}

// The rules run in this order, which is therefore the order of their problems in the report.
constexpr std::array<ScheduleDocumentRule, 6> kRules{
    CheckStructure, CheckAttributes, CheckCounting, CheckTimes, CheckSpotBudget, CheckFileName,
};

}  // namespace

std::span<const ScheduleDocumentRule> ScheduleDocumentRules()
{
    // The array lasts as long as the program, so the span may be kept.
    return kRules;
}

int CheckScheduleBytes(std::string_view path, std::string_view bytes, ScheduleCheckReport& report)
{
    // The result is the line of the first character XML does not allow, or 0. A byte-order mark or
    // a wrong line end is reported but does not change it, because the caller weighs it against
    // the line where reading stopped.
    Findings findings(path, report, ScheduleRule::Encoding);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        findings.Add(1, "starts with a byte-order mark; schedules are UTF-8 without one");
    int line = 1;
    int bareLineFeeds = 0;
    int firstBare = 0;
    int firstBadCharacter = 0;
    // Without a step of its own, because a character may take several bytes and each branch moves
    // i on by what it used.
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            // The test for the first byte comes before the look at the one before it. A CR without
            // LF is not reported here.
            if (i == 0 || bytes[i - 1] != '\r') {
                if (bareLineFeeds++ == 0)
                    firstBare = line;
            }
            // Counted after the bare line feed is noted, so that it is reported on the line it
            // ends.
            ++line;
            ++i;
        } else if (c < 0x80) {
            // Only the first bad character is reported, whether it is found here or in the branch
            // below.
            if (IsForbiddenControl(c) && firstBadCharacter == 0) {
                firstBadCharacter = line;
                findings.Add(line,
                             "holds the control character " + std::string(1, static_cast<char>(c)) +
                                 ", which XML does not allow");
            }
            ++i;
        } else {
            const std::size_t start = i;
            // Moves i past what it decoded; start is kept so that the message can quote the bytes
            // of the character.
            const char32_t decoded = DecodeUtf8(bytes, i);
            if (firstBadCharacter == 0 && (decoded == kInvalidCodePoint || !IsXmlChar(decoded))) {
                firstBadCharacter = line;
                findings.Add(line,
                             decoded == kInvalidCodePoint
                                 ? "holds bytes that are not UTF-8"
                                 : "holds the character " + std::string(bytes.substr(start, i - start)) +
                                     ", which XML does not allow");
            }
        }
    }
    // One finding for all such lines, at the first of them, so a file with LF ends throughout
    // gives a single problem.
    if (bareLineFeeds > 0) {
        findings.Add(firstBare,
                     "line ends in LF without CR (" + std::to_string(bareLineFeeds) +
                         " such lines); schedules end their lines with CR LF");
    }
    return firstBadCharacter;
}

}  // namespace quorlin
