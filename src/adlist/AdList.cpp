/*
 * Edits the list while keeping the selection either empty or a valid index, and derives the button
 * states from both. Removing goes through Select for its bounds check; the moves test their bounds
 * first and set the index directly.
 */
#include "adlist/AdList.h"

#include <utility>

namespace quorlin {

void AdList::Select(std::optional<std::size_t> index)
{
    m_selected = index && *index < m_entries.size() ? index : std::nullopt;
}

void AdList::Append(AdEntry entry)
{
    m_entries.push_back(std::move(entry));
}

bool AdList::RemoveSelected()
{
    if (!m_selected)
        return false;
    const std::size_t index = *m_selected;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Checked against the shortened list: removing index 2 of 3 leaves two entries, so nothing
    // stays selected.
    Select(index);
    return true;
}

bool AdList::MoveSelectedUp()
{
    if (!m_selected || *m_selected == 0)
        return false;
    const std::size_t index = *m_selected;
    std::swap(m_entries[index], m_entries[index - 1]);
    m_selected = index - 1;
    return true;
}

bool AdList::MoveSelectedDown()
{
    if (!m_selected || *m_selected + 1 >= m_entries.size())
        return false;
    const std::size_t index = *m_selected;
    std::swap(m_entries[index], m_entries[index + 1]);
    m_selected = index + 1;
    return true;
}

ButtonStates ComputeButtonStates(const AdList& list, bool scheduleFieldHasText)
{
    if (list.Empty())
        return {};
    const std::optional<std::size_t> selected = list.Selected();
    // With a single entry selected, remove is on, but up (0 > 0) and down (1 < 1) are off.
    return {selected.has_value(), selected && *selected > 0, selected && *selected + 1 < list.Size(),
            scheduleFieldHasText};
}

}  // namespace quorlin
