#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorlin {

// One element of a schedule document as it was read: its name, its attributes in document order
// with entities resolved, and the line it starts on (1 for the first line).
struct ScheduleNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    int line = 0;

    // The value of the first attribute of that name, or null.
    const std::string* Find(std::string_view attribute) const
    {
        for (const auto& [key, value] : attributes) {
            if (key == attribute)
                return &value;
        }
        return nullptr;
    }
    std::string_view Value(std::string_view attribute) const
    {
        const std::string* value = Find(attribute);
        return value ? std::string_view(*value) : std::string_view();
    }
};

struct ScheduleSpot {
    ScheduleNode node;
};

struct ScheduleAvail {
    ScheduleNode node;
    std::vector<ScheduleSpot> spots;
};

// A Window as written holds exactly one Avail; a document from elsewhere may hold more or none.
struct ScheduleWindow {
    ScheduleNode node;
    std::vector<ScheduleAvail> avails;
};

struct ScheduleProgram {
    ScheduleNode node;
    std::vector<ScheduleWindow> windows;
};

// A schedule document read back: the tree of Schedule, Program, Window, Avail and Spot, plus
// everything else the reader met (other elements, text), so that a check can name it.
struct ScheduleDocument {
    ScheduleNode declaration;  // name empty when the document has no XML declaration
    ScheduleNode root;  // the document element, whatever its name
    std::vector<ScheduleProgram> programs;
    std::vector<ScheduleNode> strays;  // elements out of place; text appears as "#text"
    int topLevelElements = 0;  // elements beside the root are strays as well

    // Every avail in document order, whichever window holds it.
    template<typename Visit> void ForEachAvail(Visit&& visit) const
    {
        for (const ScheduleProgram& program : programs) {
            for (const ScheduleWindow& window : program.windows) {
                for (const ScheduleAvail& avail : window.avails)
                    visit(window, avail);
            }
        }
    }
};

}  // namespace quorlin
