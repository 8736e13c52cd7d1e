#include "common/DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlin {
namespace {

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
