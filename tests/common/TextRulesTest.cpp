/*
 * Checks how text is turned into numbers, valid UTF-8 and lines. Rows of integer texts run through
 * one parameterised test, while the decoding tests compare literal bytes. The line tests go
 * through a helper that feeds a LineReader from memory with a chosen read size, so a test decides
 * where a read breaks the text.
 */
#include "common/LeadingInteger.h"
#include "common/LineReader.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quorlin {
namespace {

struct IntegerCase {
    const char* text;
    std::int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class LeadingIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingIntegerTest, ReadsLikeTheCConversion)
{
    EXPECT_EQ(LeadingInteger(GetParam().text), GetParam().value) << GetParam().text;
}

// Values outside 32 bits stop at the nearest limit: 2147483648 gives 2147483647. The lower limit
// is written as -2147483647 - 1 because 2147483648 alone does not fit an int. A second sign or a
// space after the sign ends the number before any digit, which gives 0, and leading zeros do not
// mean octal.
INSTANTIATE_TEST_SUITE_P(
    Rows, LeadingIntegerTest,
    testing::Values(IntegerCase{"10", 10}, IntegerCase{"abc", 0}, IntegerCase{"12ab", 12},
                    IntegerCase{" \t\r\n\v\f42", 42}, IntegerCase{"-7x", -7}, IntegerCase{"+9", 9},
                    IntegerCase{"+-9", 0}, IntegerCase{"- 9", 0}, IntegerCase{"", 0},
                    IntegerCase{"2147483647", 2147483647}, IntegerCase{"2147483648", 2147483647},
                    IntegerCase{"99999999999999999999", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"-2147483649", -2147483647 - 1},
                    IntegerCase{"00030", 30}));

TEST(ParseIntegerTest, TellsWhereTheNumberEndedAndWhetherThereWasOne)
{
    // Reading starts at index 1, past the x. The spaces are at 1 and 2, the sign at 3 and the
    // digits at 4 and 5, so the end is 6, counted from the start of the whole text.
    const ParsedInteger n = ParseInteger("x  -12.5", 1);
    EXPECT_TRUE(n.found);
    EXPECT_EQ(n.value, -12);
    EXPECT_EQ(n.end, 6u);
    EXPECT_FALSE(ParseInteger(" -.", 0).found);
}

TEST(DecodeEightBitTextTest, KeepsUtf8AndReadsOtherBytesAsWindows1252)
{
    EXPECT_EQ(DecodeEightBitText("caf\xC3\xA9.ts"), "caf\xC3\xA9.ts");
    EXPECT_EQ(DecodeEightBitText("caf\xE9.ts"), "caf\xC3\xA9.ts");  // é
    EXPECT_EQ(DecodeEightBitText("\x80 \x9F"), "\xE2\x82\xAC \xC5\xB8");  // € and Ÿ
    EXPECT_EQ(DecodeEightBitText("\x81"), "\xC2\x81");  // undefined: C1 control
}

TEST(Utf8Test, RefusesMalformedSequences)
{
    EXPECT_TRUE(IsValidUtf8("plain \xE2\x82\xAC \xF0\x9F\x8E\xAC"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong slash
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));  // cut short
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
}

// An input file over memory that hands out at most `step` bytes a read.
class MemoryInput : public InputFile {
public:
    MemoryInput(std::string bytes, std::size_t step) : m_bytes(std::move(bytes)), m_step(step) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        // At the end of the bytes the third term is 0, so Read returns 0 and the reader sees the
        // end of input.
        const std::size_t count = std::min({size, m_step, m_bytes.size() - m_at});
        std::memcpy(buffer, m_bytes.data() + m_at, count);
        m_at += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    std::optional<std::uint64_t> Size() override { return m_bytes.size(); }

private:
    std::string m_bytes;
    std::size_t m_step;
    std::size_t m_at = 0;
};

// The default step of 1 MiB hands these short texts over in a single read.
std::vector<std::string> Pieces(std::string bytes, std::size_t maxLength, std::size_t step = 1 << 20)
{
    MemoryInput input(std::move(bytes), step);
    LineReader reader(input);
    std::vector<std::string> pieces;
    for (std::string piece; reader.NextPiece(piece, maxLength);)
        pieces.push_back(piece);
    return pieces;
}

TEST(LineReaderTest, SplitsLongLinesAndTranslatesCrLf)
{
    // The line is 600 bytes with its newline. At a limit of 511 it comes as 511 and 89 bytes, and
    // the newline counts in the second piece.
    const std::string line600 = std::string(599, 'x') + "\n";
    const auto pieces = Pieces(line600 + "a\r\nb\rc\r\n" + "last", 511);
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].size(), 511u);
    EXPECT_EQ(pieces[1].size(), 89u);
    EXPECT_EQ(pieces[2], "a\n");
    EXPECT_EQ(pieces[3], "b\rc\n");  // a lone CR is kept
    EXPECT_EQ(pieces[4], "last");
}

TEST(LineReaderTest, JoinsCrLfSplitAcrossReads)
{
    // The CR ends one read and the LF starts the next.
    EXPECT_EQ(Pieces("ab\r\ncd\r\n", 100, 3), (std::vector<std::string>{"ab\n", "cd\n"}));
}

}  // namespace
}  // namespace quorlin
