#include "common/DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlin {
namespace {

// A message of several lines keeps its line feeds; everything else that would act rather than show
// is escaped as EscapedForDisplay escapes it, on every line.
TEST(DisplayTextTest, EscapedLinesKeepTheirLineFeedsOnly)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Bad line.\n\nPut it right.", "Bad line.\n\nPut it right."},
        {"a\x1b[2J\nb\rc\n", "a\\x1b[2J\nb\\rc\n"},
        {std::string("x\0y", 3) + "\n\xE2\x80\xAE\t", "x\\x00y\n\\u202e\\t"},
        {"caf\xE9\n", "caf\\xe9\n"},  // not UTF-8: a byte that a terminal may take for a control
        {"\n", "\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedLinesForDisplay(c.text), c.shown) << c.shown;
}

// A text longer than the bound keeps what fits of it, cut where a character begins, then "...".
TEST(DisplayTextTest, ShortenedTextIsCutWhereACharacterBegins)
{
    const struct {
        std::string text;
        std::size_t bound;
        std::string shown;
    } cases[] = {
        {"alcohol", 7, "alcohol"},  // as long as the bound: whole
        {"alcohol", 8, "alcohol"},
        {"alcohol", 3, "alc..."},
        {"", 0, ""},
        {"x", 0, "..."},
        // "caf\xC3\xA9s": the bound falls inside the two bytes of U+00E9, which go whole.
        {"caf\xC3\xA9s", 4, "caf..."},
        {"caf\xC3\xA9s", 5, "caf\xC3\xA9..."},
        // U+20AC is three bytes: cut before it from either of its inner bytes.
        {"1\xE2\x82\xAC"
         "2",
         2, "1..."},
        {"1\xE2\x82\xAC"
         "2",
         3, "1..."},
        {"1\xE2\x82\xAC"
         "2",
         4, "1\xE2\x82\xAC..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenedForDisplay(c.text, c.bound), c.shown) << c.text << " within " << c.bound;
}

}  // namespace
}  // namespace quorlin
