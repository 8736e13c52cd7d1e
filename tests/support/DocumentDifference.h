/*
 * Walks two parsed schedules side by side, from declaration and root through strays, programs,
 * windows and avails down to spots, and returns text for the first mismatch met. One string serves
 * as both result and stop signal: while it is empty the walk goes on, and once it is filled the
 * remaining checks and loops are skipped. At each level the counts are compared before the
 * elements, so an index bounded by the first document is also valid in the second.
 */
#pragma once

#include "schedule/ScheduleDocument.h"

#include <string>

namespace quorlin::test {

// Where two documents read from bytes differ, in names, attributes, lines, nesting or strays;
// empty when they do not. Uses nothing but the standard library, so the fuzz targets can use it.
inline std::string DocumentDifference(const ScheduleDocument& a, const ScheduleDocument& b)
{
    // Compares a single node without anything nested in it; descending is left to the loops below.
    const auto node = [](const ScheduleNode& x, const ScheduleNode& y,
                         const std::string& where) -> std::string {
        if (x.name != y.name || x.line != y.line || x.attributes.size() != y.attributes.size())
            return where + ": <" + std::string(x.name) + "> line " + std::to_string(x.line) + " against <" +
                std::string(y.name) + "> line " + std::to_string(y.line);
        // Attributes are paired by position, so order matters: a="1" b="2" against b="2" a="1"
        // stops at index 0 and reports a="1" against b="2".
        for (std::size_t i = 0; i < x.attributes.size(); ++i) {
            if (x.attributes[i].name != y.attributes[i].name ||
                x.attributes[i].value != y.attributes[i].value)
                return where + ": attribute " + std::string(x.attributes[i].name) + "=\"" +
                    std::string(x.attributes[i].value) + "\" against " + std::string(y.attributes[i].name) +
                    "=\"" + std::string(y.attributes[i].value) + "\"";
        }
        return {};
    };
    std::string found = node(a.declaration, b.declaration, "declaration");
    if (found.empty())
        found = node(a.root, b.root, "root");
    if (found.empty() && a.strays.size() != b.strays.size())
        found = "strays: " + std::to_string(a.strays.size()) + " against " + std::to_string(b.strays.size());
    // Testing found first keeps the indexing in range: with 3 strays against 2 it already holds
    // "strays: 3 against 2", so the body never runs.
    for (std::size_t i = 0; found.empty() && i < a.strays.size(); ++i)
        found = node(a.strays[i], b.strays[i], "stray");
    if (found.empty() && a.programs.size() != b.programs.size())
        found = "programs: " + std::to_string(a.programs.size()) + " against " +
            std::to_string(b.programs.size());
    for (std::size_t p = 0; found.empty() && p < a.programs.size(); ++p) {
        const ScheduleProgram& x = a.programs[p];
        const ScheduleProgram& y = b.programs[p];
        found = node(x.node, y.node, "program");
        if (found.empty() && x.windows.size() != y.windows.size())
            found = "windows: " + std::to_string(x.windows.size()) + " against " +
                std::to_string(y.windows.size());
        for (std::size_t w = 0; found.empty() && w < x.windows.size(); ++w) {
            found = node(x.windows[w].node, y.windows[w].node, "window");
            if (found.empty() && x.windows[w].avails.size() != y.windows[w].avails.size())
                found = "avails of a window differ";
            for (std::size_t v = 0; found.empty() && v < x.windows[w].avails.size(); ++v) {
                const ScheduleAvail& xa = x.windows[w].avails[v];
                const ScheduleAvail& ya = y.windows[w].avails[v];
                found = node(xa.node, ya.node, "avail");
                if (found.empty() && xa.spots.size() != ya.spots.size())
                    found = "spots of an avail differ";
                for (std::size_t s = 0; found.empty() && s < xa.spots.size(); ++s)
                    found = node(xa.spots[s].node, ya.spots[s].node, "spot");
            }
        }
    }
    return found;
}

}  // namespace quorlin::test
