#include "campaign/AdListRules.h"

#include "common/PathRules.h"

#include "support/RecordingMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::TempDir;

class AdListRulesTest : public testing::Test {
protected:
    // The max= of the rules a row plays by, or -1 without rules.
    static std::int64_t MaxOf(const AdListRules& rules, std::size_t row, const std::string& path)
    {
        const AdRules* found = rules.ForRow(row, FinalComponent(path));
        return found && found->max ? *found->max : -1;
    }

    TempDir m_dir;
    test::RecordingMessages messages;
};

// Each row looks in the media.rules beside its own file, never beside the list's first file: a
// list built from two folders plays each ad by its own folder's rules, and a folder without a
// file gives its ads none. An ad listed twice plays by its first row's rules.
TEST_F(AdListRulesTest, EachRowTakesTheRulesBesideItsOwnFile)
{
    m_dir.Write("ads/media.rules", "a.ts\tmax=1\nc.ts\tmax=3\n");
    m_dir.Write("other/media.rules", "a.ts\tmax=7\nb.ts\tmax=2\n");
    m_dir.MakeFolder("bare");
    const std::vector<std::string> rows{m_dir / "other/b.ts", m_dir / "ads/a.ts",   m_dir / "ads/c.ts",
                                        m_dir / "bare/c.ts",  m_dir / "other/a.ts", m_dir / "bare/d.ts"};
    AdListRules rules;
    ASSERT_TRUE(LoadAdListRules(rows, RulesLookup::BesideEachFile, {}, rules, messages, FileSystem::Local()));
    EXPECT_TRUE(messages.shown.empty());
    const std::vector<std::int64_t> expected{2, 1, 3, 3, 1, -1};
    for (std::size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(MaxOf(rules, row, rows[row]), expected[row]) << rows[row];
    EXPECT_EQ(rules.Sources(),
              (std::vector<AdListRules::Source>{{m_dir / "other/media.rules", true},
                                                {m_dir / "ads/media.rules", true},
                                                {m_dir / "bare/media.rules", false}}));

    // Rows left out later (a file whose companion failed) keep the rules of their own folders.
    const std::vector<std::string> kept{rows[2], rows[0]};
    const AdListRules remapped = rules.ForRows(kept);
    EXPECT_EQ(MaxOf(remapped, 0, kept[0]), 3);
    EXPECT_EQ(MaxOf(remapped, 1, kept[1]), 2);
}

// A folder that has gone takes its rules with it: the run is refused, naming it, rather than
// playing its ads as if they had none. So it is with one file named for all, and with none.
TEST_F(AdListRulesTest, AFolderThatHasGoneRefusesTheRun)
{
    m_dir.Write("ads/media.rules", "a.ts\tmax=1\n");
    m_dir.Write("all.rules", "a.ts\tmax=1\n");
    const std::vector<std::string> rows{m_dir / "ads/a.ts", m_dir / "gone/b.ts"};
    for (const RulesLookup lookup : {RulesLookup::BesideEachFile, RulesLookup::OneFile, RulesLookup::None}) {
        test::RecordingMessages said;
        AdListRules rules;
        EXPECT_FALSE(LoadAdListRules(rows, lookup, m_dir / "all.rules", rules, said, FileSystem::Local()));
        EXPECT_EQ(said.Texts(),
                  std::vector<std::string>{"Media folder '" + (m_dir / "gone/") + "' does not exist!!!"});
        EXPECT_TRUE(rules.Empty());
    }
}

TEST_F(AdListRulesTest, OneFileNamedServesEveryRowAndNoneGivesNoRules)
{
    m_dir.Write("ads/media.rules", "a.ts\tmax=1\n");
    m_dir.Write("all.rules", "a.ts\tmax=5\n");
    const std::vector<std::string> rows{m_dir / "ads/a.ts", m_dir / "a.ts"};
    AdListRules rules;
    ASSERT_TRUE(LoadAdListRules(rows, RulesLookup::OneFile, m_dir / "all.rules", rules, messages,
                                FileSystem::Local()));
    EXPECT_EQ(MaxOf(rules, 0, rows[0]), 5);
    EXPECT_EQ(MaxOf(rules, 1, rows[1]), 5);
    EXPECT_EQ(rules.Sources(), (std::vector<AdListRules::Source>{{m_dir / "all.rules", true}}));

    ASSERT_TRUE(LoadAdListRules(rows, RulesLookup::None, {}, rules, messages, FileSystem::Local()));
    EXPECT_EQ(MaxOf(rules, 0, rows[0]), -1);
    EXPECT_TRUE(rules.Sources().empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AdListRulesTest, ABadLineInAnyFolderRefusesTheRun)
{
    m_dir.Write("ads/media.rules", "a.ts\tmax=1\n");
    const std::string bad = m_dir.Write("other/media.rules", "b.ts\tmax=x\n");
    AdListRules rules;
    const std::vector<std::string> rows{m_dir / "ads/a.ts", m_dir / "other/b.ts"};
    EXPECT_FALSE(
        LoadAdListRules(rows, RulesLookup::BesideEachFile, {}, rules, messages, FileSystem::Local()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.starts_with("Bad campaign rules in '" + bad + "', line 1: "))
        << messages.shown[0].text;
}

}  // namespace
}  // namespace quorlin
