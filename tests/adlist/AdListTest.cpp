/*
 * Checks how an ad list keeps its order and selection through removals and moves, and which
 * buttons a given list enables. Lists are built with a different duration for each entry, so a
 * moved entry can be recognised by more than its name. The button rules run as a parameterised
 * suite with one row for each situation.
 */
#include "adlist/AdList.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

AdList ListOf(std::initializer_list<const char*> names, std::optional<std::size_t> selected)
{
    AdList list;
    // Durations count up from 10 in list order: "a", "b", "c" get 10, 11 and 12.
    std::int32_t duration = 10;
    for (const char* name : names)
        list.Append({name, duration++});
    // Selecting comes after the entries are in, because an index past the end selects nothing.
    list.Select(selected);
    return list;
}

std::vector<std::string> Names(const AdList& list)
{
    std::vector<std::string> names;
    for (const AdEntry& entry : list.Entries())
        names.push_back(entry.FileName);
    return names;
}

TEST(AdListTest, RemoveSelectsTheEntryThatFollowed)
{
    AdList list = ListOf({"a", "b", "c"}, 1);
    EXPECT_TRUE(list.RemoveSelected());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
    // The index is still 1, but it now names "c", which moved up into the gap.
    EXPECT_EQ(list.Selected(), 1u);

    EXPECT_TRUE(list.RemoveSelected());  // the last one: nothing is selected after it
    EXPECT_EQ(Names(list), std::vector<std::string>{"a"});
    EXPECT_EQ(list.Selected(), std::nullopt);
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(list.Size(), 1u);
}

TEST(AdListTest, UpAndDownMoveTheEntryWithItsDuration)
{
    AdList list = ListOf({"a", "b", "c"}, 2);
    EXPECT_TRUE(list.MoveSelectedUp());
    // "c" started at index 2 with duration 12; had only the names been swapped, this entry would
    // hold 11.
    EXPECT_EQ(list.Entries()[1], (AdEntry{"c", 12}));
    EXPECT_EQ(list.Selected(), 1u);
    EXPECT_TRUE(list.MoveSelectedUp());
    EXPECT_FALSE(list.MoveSelectedUp());  // already first
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "a", "b"}));

    list.Select(2);
    EXPECT_FALSE(list.MoveSelectedDown());  // already last
    list.Select(0);
    EXPECT_TRUE(list.MoveSelectedDown());
    EXPECT_EQ(list.Entries()[1], (AdEntry{"c", 12}));
    EXPECT_EQ(list.Selected(), 1u);

    AdList none = ListOf({"a", "b"}, std::nullopt);
    EXPECT_FALSE(none.MoveSelectedUp());
    EXPECT_FALSE(none.MoveSelectedDown());
}

TEST(AdListTest, SelectingPastTheEndSelectsNothing)
{
    // With one entry the only valid index is 0, so 1 is the first value out of range.
    AdList list = ListOf({"a"}, 1);
    EXPECT_EQ(list.Selected(), std::nullopt);
}

struct StatesCase {
    const char* what;
    AdList list;
    bool scheduleFieldHasText;
    ButtonStates states;  // remove, up, down, generate
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's label when a
// case fails.
void PrintTo(const StatesCase& c, std::ostream* os)
{
    *os << c.what;
}

class ButtonStatesTest : public testing::TestWithParam<StatesCase> {};

TEST_P(ButtonStatesTest, FollowTheListAndTheScheduleField)
{
    EXPECT_EQ(ComputeButtonStates(GetParam().list, GetParam().scheduleFieldHasText), GetParam().states);
}

// Generate depends on entries and schedule text but not on a selection, so it is the only button
// enabled in the "no selection" row. The "middle" and "only" rows leave the schedule field blank
// to show it disabled while other buttons stay enabled.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonStatesTest,
    testing::Values(StatesCase{"empty list", ListOf({}, std::nullopt), true, {false, false, false, false}},
                    StatesCase{
                        "no selection", ListOf({"a", "b"}, std::nullopt), true, {false, false, false, true}},
                    StatesCase{"first", ListOf({"a", "b"}, 0), true, {true, false, true, true}},
                    StatesCase{"middle", ListOf({"a", "b", "c"}, 1), false, {true, true, true, false}},
                    StatesCase{"last", ListOf({"a", "b"}, 1), true, {true, true, false, true}},
                    StatesCase{"only", ListOf({"a"}, 0), false, {true, false, false, false}}));

}  // namespace
}  // namespace quorlin
