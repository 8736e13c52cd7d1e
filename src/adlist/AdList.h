#pragma once

#include "adlist/AdEntry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quorlin {

// The ordered list of ads with at most one selected entry. The same file may stand in it any
// number of times.
class AdList {
public:
    const std::vector<AdEntry>& Entries() const { return m_entries; }
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    std::optional<std::size_t> Selected() const { return m_selected; }
    // An index past the last entry selects nothing.
    void Select(std::optional<std::size_t> index);

    // Adds at the end; the selection stays.
    void Append(AdEntry entry);

    // Each returns false and changes nothing without a fitting selection. Remove selects the entry
    // that moved up into the removed one's place (none after the last); Up and Down swap the
    // selected entry with its neighbour and keep it selected.
    bool RemoveSelected();
    bool MoveSelectedUp();
    bool MoveSelectedDown();

private:
    std::vector<AdEntry> m_entries;
    std::optional<std::size_t> m_selected;
};

// Which of the list's command buttons, and Generate, may be pressed.
struct ButtonStates {
    bool remove = false;
    bool up = false;
    bool down = false;
    bool generate = false;
    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

// Generate needs entries and a schedule path; the selection plays no part in it.
ButtonStates ComputeButtonStates(const AdList& list, bool scheduleFieldHasText);

}  // namespace quorlin
