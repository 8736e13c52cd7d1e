#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace quorlin {

// The stream buffer of a standard stream that is a Windows console. quorlin-cli writes UTF-8, and
// a console shows bytes in its own code page (437 on many machines): names out of ASCII come out
// garbled and a table's columns shift. This buffer hands the console UTF-16 instead, through the
// console's wide-text writer. Output redirected to a file or a pipe keeps the UTF-8 bytes: only a
// console gets this buffer.
//
// A sequence cut between two writes waits for its rest; bytes that are not UTF-8 come out as
// U+FFFD. The writer returns false when the text could not be written, and the stream then fails.
class WideConsoleBuffer final : public std::streambuf {
public:
    using Writer = std::function<bool(std::u16string_view)>;

    explicit WideConsoleBuffer(Writer writer);
    ~WideConsoleBuffer() override;
    WideConsoleBuffer(const WideConsoleBuffer&) = delete;
    WideConsoleBuffer& operator=(const WideConsoleBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes what is pending; the start of a sequence cut at the end waits unless final.
    bool WritePending(bool final);

    Writer m_writer;
    std::string m_pending;
    bool m_failed = false;
};

}  // namespace quorlin
