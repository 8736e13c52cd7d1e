/*
 * Collects the UTF-8 bytes a stream is given and passes them on as UTF-16. No put area is set, so
 * single characters arrive through overflow and runs through xsputn, and both end in m_pending.
 * WritePending empties it on a flush, past the limit or at destruction.
 */
#include "cli/WideConsoleBuffer.h"

#include "common/Utf8.h"

namespace quorlin {
namespace {

// Pending bytes past this are written even without a flush.
constexpr std::size_t kPendingLimit = 4096;

// Where the start of a sequence begins that the end of the text cuts short, or the text's size.
std::size_t CutSequenceStart(std::string_view text)
{
    // Three bytes back are enough: a sequence has at most four, so a cut one shows at most three.
    // For a text ending in E2 82, the lead is found at back 2, and its length 3 exceeds 2, so the
    // last two bytes wait.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: look further back for its lead
        const std::size_t length = (byte & 0xE0) == 0xC0 ? 2
            : (byte & 0xF0) == 0xE0                      ? 3
            : (byte & 0xF8) == 0xF0                      ? 4
                                                         : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving D83D DE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

WideConsoleBuffer::WideConsoleBuffer(Writer writer) : m_writer(std::move(writer)) {}

WideConsoleBuffer::~WideConsoleBuffer()
{
    // No more bytes can come, so a cut sequence is written too rather than held back.
    WritePending(true);
}

WideConsoleBuffer::int_type WideConsoleBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize WideConsoleBuffer::xsputn(const char* text, std::streamsize count)
{
    m_pending.append(text, static_cast<std::size_t>(count));
    if (m_pending.size() > kPendingLimit && !WritePending(false))
        return 0;
    return count;
}

int WideConsoleBuffer::sync()
{
    return WritePending(false) ? 0 : -1;
}

bool WideConsoleBuffer::WritePending(bool final)
{
    const std::size_t end = final ? m_pending.size() : CutSequenceStart(m_pending);
    std::u16string wide;
    wide.reserve(end);
    const std::string_view text(m_pending.data(), end);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        AppendUtf16(wide, c == kInvalidCodePoint ? kReplacementCharacter : c);
    }
    // Erased even when writing fails, so the pending text cannot grow without bound; m_failed is
    // never reset, and later text is dropped.
    m_pending.erase(0, end);
    if (!wide.empty() && !m_failed)
        m_failed = !m_writer(wide);
    return !m_failed;
}

}  // namespace quorlin
