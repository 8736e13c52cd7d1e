#pragma once

#include "common/SameText.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quorlin {

struct ScheduleAttribute {
    std::string_view name;  // with its prefix, if it has one ("xmlns", "p:name")
    std::string_view value;  // with references resolved
};

// One element of a schedule document as it was read: its name, its attributes in document order
// (namespace declarations after the others) and the line its tag starts on (1 for the first line).
// The texts live in the document's storage: a node is valid while a document holding it is.
struct ScheduleNode {
    std::string_view name;
    std::span<const ScheduleAttribute> attributes;
    int line = 0;

    // The value of the attribute of that name, or null.
    const std::string_view* Find(std::string_view attribute) const
    {
        for (const ScheduleAttribute& a : attributes) {
            if (SameText(a.name, attribute))
                return &a.value;
        }
        return nullptr;
    }
    std::string_view Value(std::string_view attribute) const
    {
        const std::string_view* value = Find(attribute);
        return value ? *value : std::string_view();
    }
};

struct ScheduleSpot {
    ScheduleNode node;
};

struct ScheduleAvail {
    ScheduleNode node;
    std::span<const ScheduleSpot> spots;
};

// A Window as written holds exactly one Avail; a document from elsewhere may hold more or none.
struct ScheduleWindow {
    ScheduleNode node;
    std::span<const ScheduleAvail> avails;
};

struct ScheduleProgram {
    ScheduleNode node;
    std::span<const ScheduleWindow> windows;
};

// A schedule document read back: the tree of Schedule, Program, Window, Avail and Spot, plus
// everything else the reader met (other elements, text), so that a check can name it. Copies share
// the storage of names, values and nodes, which nothing changes once the document is read.
struct ScheduleDocument {
    ScheduleNode declaration;  // name empty when the document has no XML declaration
    ScheduleNode root;  // the document element, whatever its name
    std::vector<ScheduleProgram> programs;
    std::vector<ScheduleNode> strays;  // elements out of place; text appears as "#text"
    std::string_view bytes;  // the document's own bytes, which the storage holds
    std::shared_ptr<const void> storage;  // what the spans and texts above point into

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
