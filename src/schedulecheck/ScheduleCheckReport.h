#pragma once

#include <string>
#include <vector>

namespace quorlin {

// What a problem is about, so that a caller can tell the kinds apart without reading the text.
enum class ScheduleRule {
    Reading,  // the file cannot be read, or is not well-formed XML
    Encoding,  // byte-order mark, bytes that are not UTF-8, line ends
    Structure,  // root, Program, Window, Avail and Spot nesting; anything else in between
    Attributes,  // attributes missing, unknown, or with a value this program never writes
    Counting,  // availNum, positionInAvail, trafficId
    Times,  // the day's frame, avails in time order, windows around their avails, spots that run
            // into the next avail
    SpotBudget,  // an avail holds more spot seconds than the budget
    FileName,  // the file name against broadcastDate, the zone and the network
    Companion,  // the .md5 companion missing or not matching
    Contiguity,  // consecutive days of one zone with a gap, an overlap, or twice the same day
    AdLength,  // an ad whose spots do not all have one length in the files checked
    Campaign,  // a spot where its ad's campaign rules would not let it play (report --rules)
};

struct ScheduleProblem {
    std::string file;  // the path as given; empty for a document checked from memory
    int line = 0;  // 1 for the first line; 0 when the problem has no line
    ScheduleRule rule = ScheduleRule::Reading;
    std::string message;  // with the controls of values from the file escaped (EscapedForDisplay)

    // "file:line: message", the form editors and compilers use; one line whatever the file holds.
    std::string Text() const;
};

// The problems found, in the order the checks found them.
class ScheduleCheckReport {
public:
    // The message is escaped for display here: the values it quotes come from the file.
    void Add(const std::string& file, int line, ScheduleRule rule, std::string message);
    // Moves the other report's problems to the end of this one.
    void Append(ScheduleCheckReport&& other);

    const std::vector<ScheduleProblem>& Problems() const { return m_problems; }
    bool Empty() const { return m_problems.empty(); }
    std::size_t Count(ScheduleRule rule) const;

private:
    std::vector<ScheduleProblem> m_problems;
};

}  // namespace quorlin
