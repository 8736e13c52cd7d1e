#include "schedule/WrittenFormScanner.h"

#include "common/SameText.h"
#include "common/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quorlin {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// The writer's namespace: any other value of xmlns goes to the conforming parser, which judges
// namespace names.
constexpr std::string_view kNamespace = "http://www.scte.org/schemas/118-3/201X";
// Far beyond a schedule's, and well within what the conforming parser accepts.
constexpr std::size_t kDeepest = 16;
constexpr std::size_t kMostAttributes = 32;
constexpr std::size_t kLongestValue = 1 << 16;

// Bytes that may stand in a value as they are: printable ASCII but the quote, '&' and '<'.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '&' && c != '<';
    return plain;
}();

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The high bit of each of the eight bytes (first in memory lowest) that is not plain: below 0x20,
// 0x7F or above, or one of " & <. Bytes above the first flagged one may be flagged wrongly, by a
// borrow or a carry, but never the first: it stands exactly where the first byte that is not plain
// does.
std::uint64_t NotPlain(std::uint64_t bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::uint64_t below = (bytes - kOnes * 0x20) & ~bytes & kHighs;
    const std::uint64_t high = (bytes + kOnes) & kHighs;  // 0x7F and above
    return below | high | (bytes & kHighs) | zeroByte(bytes ^ (kOnes * '"')) |
        zeroByte(bytes ^ (kOnes * '&')) | zeroByte(bytes ^ (kOnes * '<'));
}

// Whether the bytes at text are those of the piece, which fits before the end of the text; read
// eight at a time.
bool SameBytes(const char* text, std::string_view piece)
{
    const std::size_t n = piece.size();
    if (n < sizeof(std::uint64_t)) {
        for (std::size_t i = 0; i < n; ++i) {
            if (text[i] != piece[i])
                return false;
        }
        return true;
    }
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    for (std::size_t i = 0; i + sizeof a <= n; i += sizeof a) {
        std::memcpy(&a, text + i, sizeof a);
        std::memcpy(&b, piece.data() + i, sizeof b);
        if (a != b)
            return false;
    }
    std::memcpy(&a, text + n - sizeof a, sizeof a);
    std::memcpy(&b, piece.data() + n - sizeof b, sizeof b);
    return a == b;
}

class Scanner {
public:
    explicit Scanner(ScheduleDocumentBuilder& builder) : m_builder(builder), m_bytes(builder.Bytes()) {}

    bool Run()
    {
        if (!m_bytes.starts_with(kDeclaration))
            return false;
        m_at = kDeclaration.size();
        bool rootDone = false;
        for (;;) {
            if (m_at == m_bytes.size())
                return rootDone;
            if (!Take("\r\n"))
                return false;
            ++m_line;
            if (rootDone)
                return m_at == m_bytes.size();
            while (m_at < m_bytes.size() && (m_bytes[m_at] == '\t' || m_bytes[m_at] == ' '))
                ++m_at;
            if (!Take('<'))
                return false;
            if (Take('/')) {
                const std::string_view name = Name();
                if (name.empty() || m_open.empty() || !SameText(m_open.back(), name) || !Take('>'))
                    return false;
                m_open.pop_back();
                m_builder.EndElement();
            } else {
                bool empty = false;
                if (!StartTag(empty))
                    return false;
            }
            rootDone = m_open.empty();
        }
    }

private:
    bool Take(std::string_view text)
    {
        if (m_bytes.size() - m_at < text.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (m_bytes[m_at + i] != text[i])
                return false;
        }
        m_at += text.size();
        return true;
    }

    bool Take(char c)
    {
        if (m_at == m_bytes.size() || m_bytes[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    std::string_view Name()
    {
        const std::size_t start = m_at;
        while (m_at < m_bytes.size() && IsLetter(m_bytes[m_at]))
            ++m_at;
        return m_bytes.substr(start, m_at - start);
    }

    // The attributes of the last element of a name, in order, each as its name and as the text
    // from the blank before it to the opening quote of its value: the next element of that name
    // most likely has the same, and is read by comparing that text at once. Its names are then the
    // pattern's own views, which a check can compare by where they point.
    struct Pattern {
        std::string_view element;
        std::vector<std::string_view> names;
        std::vector<std::string_view> leads;  // ' name="'
    };

    Pattern& PatternOf(std::string_view element)
    {
        for (Pattern& pattern : m_patterns) {
            if (SameText(pattern.element, element))
                return pattern;
        }
        if (m_patterns.size() == kPatterns)
            m_patterns.erase(m_patterns.begin());
        m_patterns.push_back({element, {}, {}});
        return m_patterns.back();
    }

    bool StartTag(bool& empty)
    {
        const std::string_view name = Name();
        if (name.empty() || m_open.size() >= kDeepest)
            return false;
        Pattern& pattern = PatternOf(name);
        std::size_t count = 0;
        std::size_t namespaceAt = kMostAttributes;
        bool asBefore = true;  // every name so far that of the pattern, which holds none twice
        for (;;) {
            const std::size_t index = count;
            std::string_view attribute;
            std::string_view lead;
            if (asBefore && index < pattern.leads.size() &&
                m_bytes.size() - m_at > pattern.leads[index].size() &&
                SameBytes(m_bytes.data() + m_at, pattern.leads[index])) {
                attribute = pattern.names[index];
                lead = pattern.leads[index];
                m_at += lead.size();
            } else {
                const std::size_t leadStart = m_at;
                if (!Take(' '))
                    break;
                asBefore = false;
                attribute = Name();
                if (attribute.empty() || !Take("=\""))
                    return false;
                lead = m_bytes.substr(leadStart, m_at - leadStart);
            }
            if (count == kMostAttributes)
                return false;
            for (std::size_t i = 0; !asBefore && i < count; ++i) {
                if (m_attributes[i].name == attribute)
                    return false;  // not well-formed
            }
            std::string_view value;
            if (!Value(value))
                return false;
            if (attribute == "xmlns") {
                if (value != kNamespace)
                    return false;
                namespaceAt = count;
            }
            m_attributes[count] = {attribute, value};
            m_leads[count] = lead;
            ++count;
        }
        if (!asBefore || count != pattern.names.size()) {
            pattern.names.clear();
            pattern.leads.assign(m_leads.begin(), m_leads.begin() + static_cast<std::ptrdiff_t>(count));
            for (std::size_t i = 0; i < count; ++i)
                pattern.names.push_back(m_attributes[i].name);
        }
        // A conforming parser gives namespace declarations after the other attributes.
        if (namespaceAt < count) {
            const ScheduleAttribute declaration = m_attributes[namespaceAt];
            std::copy(m_attributes.begin() + static_cast<std::ptrdiff_t>(namespaceAt) + 1,
                      m_attributes.begin() + static_cast<std::ptrdiff_t>(count),
                      m_attributes.begin() + static_cast<std::ptrdiff_t>(namespaceAt));
            m_attributes[count - 1] = declaration;
        }
        empty = Take('/');
        if (!Take('>') || !m_builder.StartElement(name, std::span(m_attributes.data(), count), m_line))
            return false;
        if (empty)
            m_builder.EndElement();
        else
            m_open.push_back(name);
        return true;
    }

    // The value up to its closing quote, which is taken too; references resolved.
    bool Value(std::string_view& value)
    {
        const std::size_t start = m_at;
        // Eight bytes at a time while they are all plain, as almost all are.
        for (;;) {
            std::uint64_t eight = 0;
            if (m_bytes.size() - m_at < sizeof eight) {
                while (m_at < m_bytes.size() && kPlain[static_cast<unsigned char>(m_bytes[m_at])])
                    ++m_at;
                break;
            }
            std::memcpy(&eight, m_bytes.data() + m_at, sizeof eight);
            if (const std::uint64_t flagged = NotPlain(eight); flagged != 0) {
                m_at += static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
                break;
            }
            m_at += sizeof eight;
        }
        if (m_at < m_bytes.size() && m_bytes[m_at] == '"') {
            value = m_bytes.substr(start, m_at - start);
            ++m_at;
            return m_at - start <= kLongestValue;
        }
        // Characters beyond ASCII, and references.
        bool resolved = false;
        m_value.assign(m_bytes.substr(start, m_at - start));
        while (m_at < m_bytes.size() && m_at - start <= kLongestValue) {
            const unsigned char c = static_cast<unsigned char>(m_bytes[m_at]);
            if (kPlain[c]) {
                m_value += static_cast<char>(c);
                ++m_at;
            } else if (c == '"') {
                ++m_at;
                value = resolved ? m_builder.Keep(m_value) : m_bytes.substr(start, m_at - 1 - start);
                return true;
            } else if (c == '&') {
                if (!Reference())
                    return false;
                resolved = true;
            } else if (c >= 0x80) {
                const std::size_t from = m_at;
                const char32_t decoded = DecodeUtf8(m_bytes, m_at);
                if (decoded == kInvalidCodePoint || !IsXmlChar(decoded))
                    return false;
                m_value.append(m_bytes.substr(from, m_at - from));
            } else {
                return false;  // a control character or '<'
            }
        }
        return false;
    }

    bool Reference()
    {
        static constexpr std::array<std::pair<std::string_view, char>, 8> kReferences{{{"&amp;", '&'},
                                                                                       {"&lt;", '<'},
                                                                                       {"&gt;", '>'},
                                                                                       {"&quot;", '"'},
                                                                                       {"&apos;", '\''},
                                                                                       {"&#9;", '\t'},
                                                                                       {"&#10;", '\n'},
                                                                                       {"&#13;", '\r'}}};
        for (const auto& [text, character] : kReferences) {
            if (Take(text)) {
                m_value += character;
                return true;
            }
        }
        return false;
    }

    ScheduleDocumentBuilder& m_builder;
    std::string_view m_bytes;
    std::size_t m_at = 0;
    int m_line = 1;
    static constexpr std::size_t kPatterns = 8;
    std::vector<std::string_view> m_open;
    std::vector<Pattern> m_patterns;
    std::array<ScheduleAttribute, kMostAttributes> m_attributes;
    std::array<std::string_view, kMostAttributes> m_leads;
    std::string m_value;
};

}  // namespace

bool ScanWrittenForm(ScheduleDocumentBuilder& builder)
{
    return Scanner(builder).Run();
}

ScheduleNode WrittenFormDeclaration(std::string_view bytes, std::array<ScheduleAttribute, 2>& attributes)
{
    attributes = {ScheduleAttribute{"version", bytes.substr(15, 3)},
                  ScheduleAttribute{"encoding", bytes.substr(30, 5)}};
    return {"xml", attributes, 1};
}

}  // namespace quorlin
