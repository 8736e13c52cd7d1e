/*
 * Feeds UTF-8 through an output stream into the buffer and compares the UTF-16 that its writer
 * callback receives. Console stands in for the real console: it records each call and can be told
 * to refuse. The tests cover characters split between flushes, malformed bytes, output too long to
 * be held until a flush, and a failing writer.
 */
#include "cli/WideConsoleBuffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorlin {
namespace {

// The UTF-16 that reaches the console, one string per call of its writer.
struct Console {
    std::vector<std::u16string> writes;
    bool accepts = true;
    WideConsoleBuffer::Writer Writer()
    {
        // Captures this, so the Console must stay in place and outlive the buffer. The flag is
        // read at each call, so a test can change it midway.
        return [this](std::u16string_view text) {
            writes.emplace_back(text);
            return accepts;
        };
    }
    std::u16string All() const
    {
        std::u16string all;
        for (const std::u16string& text : writes)
            all += text;
        return all;
    }
};

TEST(WideConsoleBufferTest, HandsTheConsoleUtf16OfWhatWasWrittenAsUtf8)
{
    struct Case {
        const char* what;
        std::vector<std::string> pieces;  // written one after another, each flushed
        std::u16string shown;
    };
    // In the split cases the first flush has to hold back the unfinished bytes: C3 waits for A9
    // before é can be shown. A lone E9 becomes one U+FFFD and the dot after it survives.
    const std::vector<Case> cases = {
        {"ASCII", {"spot1.ts\n"}, u"spot1.ts\n"},
        {"two-byte letters", {"caf\xC3\xA9.ts\n"}, u"caf\u00E9.ts\n"},
        {"a letter cut by a flush", {"caf\xC3", "\xA9.ts\n"}, u"caf\u00E9.ts\n"},
        {"a character beyond 16 bits", {"\xF0\x9F\x8E\xAC", "\xF0\x9F", "\x8E\xAC"}, u"\U0001F3AC\U0001F3AC"},
        {"bytes that are not UTF-8", {"caf\xE9.ts\n"}, u"caf\uFFFD.ts\n"},
        {"a cut sequence at the end", {"caf\xC3"}, u"caf\uFFFD"},  // given out when the stream goes
    };
    for (const Case& c : cases) {
        Console console;
        {
            // The inner scope destroys the buffer before the comparison, since the last case gets
            // its U+FFFD only then.
            WideConsoleBuffer buffer(console.Writer());
            std::ostream stream(&buffer);
            for (const std::string& piece : c.pieces)
                stream << piece << std::flush;
        }
        EXPECT_EQ(console.All(), c.shown) << c.what;
    }
}

TEST(WideConsoleBufferTest, WritesLongOutputBeforeAFlushAndFailsTheStreamWhenTheConsoleRefuses)
{
    Console console;
    WideConsoleBuffer buffer(console.Writer());
    std::ostream stream(&buffer);
    const std::string line = std::string(99, 'x') + "\n";
    for (int i = 0; i < 100; ++i)
        stream << line;
    EXPECT_FALSE(console.writes.empty());  // a long report reaches the console as it is made
    stream << std::flush;
    // ASCII gives one UTF-16 unit per byte, so 10,000 units means nothing was lost or written
    // twice.
    EXPECT_EQ(console.All().size(), 100 * line.size());
    EXPECT_TRUE(stream.good());

    console.accepts = false;
    stream << "lost\n" << std::flush;
    EXPECT_TRUE(stream.bad());
}

}  // namespace
}  // namespace quorlin
