#include "schedule/ScheduleDocumentReader.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace quorlin {
namespace {

// Where a document's names, values and nodes live: blocks that never move, so the views into
// them stay valid for as long as any copy of the document holds the storage.
class DocumentStorage {
public:
    std::string_view Copy(std::string_view text)
    {
        if (text.empty())
            return {};
        char* at = static_cast<char*>(Allocate(text.size(), 1));
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    template<typename T> std::span<const T> Copy(const std::vector<T>& items)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (items.empty())
            return {};
        T* at = static_cast<T*>(Allocate(items.size() * sizeof(T), alignof(T)));
        std::memcpy(static_cast<void*>(at), items.data(), items.size() * sizeof(T));
        return {at, items.size()};
    }

private:
    static constexpr std::size_t kBlock = 256 * 1024;

    void* Allocate(std::size_t size, std::size_t align)
    {
        std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(m_next) % align) % align;
        if (m_next == nullptr || pad + size > m_left) {
            const std::size_t block = std::max(kBlock, size + align);
            m_blocks.push_back(std::make_unique<std::byte[]>(block));
            m_next = m_blocks.back().get();
            m_left = block;
            pad = (align - reinterpret_cast<std::uintptr_t>(m_next) % align) % align;
        }
        void* at = m_next + pad;
        m_next += pad + size;
        m_left -= pad + size;
        return at;
    }

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    std::size_t m_left = 0;
};

// Lines of byte offsets, counted forward from the last offset asked for: the parser reports
// elements in document order.
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) : m_bytes(bytes) {}

    int LineAt(std::size_t offset)
    {
        offset = std::min(offset, m_bytes.size());
        if (offset < m_offset) {
            m_offset = 0;
            m_line = 1;
        }
        const char* from = m_bytes.data() + m_offset;
        const char* to = m_bytes.data() + offset;
        while (const void* found = std::memchr(from, '\n', static_cast<std::size_t>(to - from))) {
            ++m_line;
            from = static_cast<const char*>(found) + 1;
        }
        m_offset = offset;
        return m_line;
    }

private:
    std::string_view m_bytes;
    std::size_t m_offset = 0;
    int m_line = 1;
};

constexpr std::string_view kText = "#text";

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// The pseudo-attributes of the XML declaration at the start of the bytes, which the parser has
// found well-formed; none when the document has no declaration.
void ReadDeclaration(std::string_view bytes, DocumentStorage& storage, ScheduleNode& declaration)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml") || bytes.size() < 6 || !IsXmlSpace(bytes[5]))
        return;
    const std::size_t end = bytes.find("?>");
    std::string_view rest = bytes.substr(5, end == std::string_view::npos ? 0 : end - 5);
    std::vector<ScheduleAttribute> attributes;
    while (true) {
        while (!rest.empty() && IsXmlSpace(rest.front()))
            rest.remove_prefix(1);
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            break;
        std::string_view name = rest.substr(0, equals);
        while (!name.empty() && IsXmlSpace(name.back()))
            name.remove_suffix(1);
        rest.remove_prefix(equals + 1);
        while (!rest.empty() && IsXmlSpace(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        const std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos)
            break;
        attributes.push_back({storage.Copy(name), storage.Copy(rest.substr(1, close - 1))});
        rest.remove_prefix(close + 1);
    }
    declaration.name = "xml";
    declaration.line = 1;
    declaration.attributes = storage.Copy(attributes);
}

// Builds the document from the parser's events. An element where the schedule has none of that
// name becomes a stray, and what it holds is passed over.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view bytes, ScheduleReadResult& result, DocumentStorage& storage)
        : m_result(result), m_storage(storage), m_lines(bytes), m_bytes(bytes)
    {}

    void SetParser(xmlParserCtxtPtr parser) { m_parser = parser; }
    bool SawDocumentType() const { return m_documentType; }
    const std::string& FirstError() const { return m_error; }
    int FirstErrorLine() const { return m_errorLine; }

    void StartElement(const xmlChar* localName, const xmlChar* prefix, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, const xmlChar** attributes)
    {
        ++m_depth;
        m_textRun = false;
        if (m_skipFrom != 0)
            return;
        const std::string_view name = Name(localName, prefix);
        static constexpr std::array<std::string_view, 5> kExpected{"", "Program", "Window", "Avail", "Spot"};
        const std::size_t level = static_cast<std::size_t>(m_depth - 1);
        if (level > 0 && (level >= kExpected.size() || name != kExpected[level])) {
            m_result.document.strays.push_back({name, {}, TagLine()});
            m_skipFrom = m_depth;
            return;
        }
        ScheduleNode node{name, Attributes(namespaceCount, namespaces, attributeCount, attributes),
                          TagLine()};
        switch (level) {
        case 0: m_result.document.root = node; break;
        case 1: m_program = {node, {}}; break;
        case 2: m_window = {node, {}}; break;
        case 3: m_avail = {node, {}}; break;
        default: m_spots.push_back({node}); break;
        }
    }

    void EndElement()
    {
        m_textRun = false;
        const int depth = m_depth--;
        if (m_skipFrom != 0) {
            if (m_skipFrom == depth)
                m_skipFrom = 0;
            return;
        }
        switch (depth) {
        case 2:
            m_program.windows = m_storage.Copy(m_windows);
            m_windows.clear();
            m_result.document.programs.push_back(m_program);
            break;
        case 3:
            m_window.avails = m_storage.Copy(m_avails);
            m_avails.clear();
            m_windows.push_back(m_window);
            break;
        case 4:
            m_avail.spots = m_storage.Copy(m_spots);
            m_spots.clear();
            m_avails.push_back(m_avail);
            break;
        default: break;
        }
    }

    // Text between the elements is a stray, once for each run of it, at its first character
    // that is not white space.
    void Text(const xmlChar* text, int length, bool whitespaceCounts)
    {
        if (m_skipFrom != 0 || m_depth == 0 || m_textRun)
            return;
        const std::string_view chunk(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        const std::size_t first = whitespaceCounts ? 0 : chunk.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos)
            return;
        m_textRun = true;
        m_result.document.strays.push_back({kText, {}, LineOf(text + first)});
    }

    void EndTextRun() { m_textRun = false; }

    void DocumentType()
    {
        m_documentType = true;
        if (m_errorLine == 0)
            m_errorLine = m_lines.LineAt(Offset());
        xmlStopParser(m_parser);
    }

    void Error(const xmlError& error)
    {
        // Namespace errors leave the document well-formed; warnings are no errors.
        if (!m_error.empty() || error.level < XML_ERR_ERROR || error.domain == XML_FROM_NAMESPACE)
            return;
        m_error = error.message ? error.message : "not well-formed";
        while (!m_error.empty() && IsXmlSpace(m_error.back()))
            m_error.pop_back();
        m_errorLine = error.line;
    }

private:
    // Names come from the parser's dictionary, one pointer per distinct name, so each is copied
    // once per document.
    std::string_view Name(const xmlChar* localName, const xmlChar* prefix)
    {
        const auto key = std::make_pair(localName, prefix);
        for (const auto& [seen, name] : m_names) {
            if (seen == key)
                return name;
        }
        std::string text;
        if (prefix) {
            text = View(prefix);
            text += ':';
        }
        text += View(localName);
        const std::string_view name = m_storage.Copy(text);
        if (m_names.size() < 64)
            m_names.emplace_back(key, name);
        return name;
    }

    std::span<const ScheduleAttribute> Attributes(int namespaceCount, const xmlChar** namespaces,
                                                  int attributeCount, const xmlChar** attributes)
    {
        m_attributes.clear();
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;  // local name, prefix, URI, value, end
            m_attributes.push_back(
                {Name(a[0], a[1]),
                 Value({reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3])})});
        }
        for (int i = 0; i < namespaceCount; ++i) {
            const xmlChar* prefix = namespaces[2 * i];
            m_attributes.push_back({Name(prefix ? prefix : reinterpret_cast<const xmlChar*>("xmlns"),
                                         prefix ? reinterpret_cast<const xmlChar*>("xmlns") : nullptr),
                                    m_storage.Copy(View(namespaces[2 * i + 1]))});
        }
        return m_storage.Copy(m_attributes);
    }

    // The parser resolves every reference in a value but writes each ampersand back as "&#38;",
    // for a tree builder to resolve once more; there is no other reference left, since no entity
    // can be declared.
    std::string_view Value(std::string_view value)
    {
        if (value.find('&') == std::string_view::npos)
            return m_storage.Copy(value);
        std::string resolved;
        for (std::size_t at = 0; at < value.size();) {
            if (value.substr(at).starts_with("&#38;")) {
                resolved += '&';
                at += 5;
            } else {
                resolved += value[at++];
            }
        }
        return m_storage.Copy(resolved);
    }

    // The offset in the bytes of where the parser stands.
    std::size_t Offset() const
    {
        const xmlParserInputPtr input = m_parser->input;
        return input->consumed + static_cast<std::size_t>(input->cur - input->base);
    }

    // The line of the tag being reported: the parser stands at its end, and the last '<' before
    // that opens it, since no '<' can stand inside a well-formed tag.
    int TagLine()
    {
        const std::size_t at = std::min(Offset(), m_bytes.size());
        const std::size_t open = m_bytes.rfind('<', at == 0 ? 0 : at - 1);
        return m_lines.LineAt(open == std::string_view::npos ? at : open);
    }

    // The line of a character the parser hands over: exact when it points into the parser's
    // input, which mirrors the bytes; otherwise the line the parser stands on.
    int LineOf(const xmlChar* character)
    {
        const xmlParserInputPtr input = m_parser->input;
        if (character >= input->base && character < input->end)
            return m_lines.LineAt(input->consumed + static_cast<std::size_t>(character - input->base));
        return input->line;
    }

    ScheduleReadResult& m_result;
    DocumentStorage& m_storage;
    LineCounter m_lines;
    std::string_view m_bytes;
    xmlParserCtxtPtr m_parser = nullptr;
    int m_depth = 0;
    int m_skipFrom = 0;  // the depth of the stray being passed over; 0 when none
    bool m_textRun = false;
    bool m_documentType = false;
    std::string m_error;
    int m_errorLine = 0;
    std::vector<std::pair<std::pair<const xmlChar*, const xmlChar*>, std::string_view>> m_names;
    std::vector<ScheduleAttribute> m_attributes;
    ScheduleProgram m_program;
    ScheduleWindow m_window;
    ScheduleAvail m_avail;
    std::vector<ScheduleWindow> m_windows;
    std::vector<ScheduleAvail> m_avails;
    std::vector<ScheduleSpot> m_spots;
};

DocumentBuilder& Builder(void* context)
{
    return *static_cast<DocumentBuilder*>(context);
}

xmlSAXHandler MakeHandler()
{
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = [](void* context, const xmlChar* localName, const xmlChar* prefix,
                                const xmlChar*, int namespaceCount, const xmlChar** namespaces,
                                int attributeCount, int, const xmlChar** attributes) {
        Builder(context).StartElement(localName, prefix, namespaceCount, namespaces, attributeCount,
                                      attributes);
    };
    handler.endElementNs = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        Builder(context).EndElement();
    };
    handler.characters = [](void* context, const xmlChar* text, int length) {
        Builder(context).Text(text, length, false);
    };
    handler.ignorableWhitespace = handler.characters;
    handler.cdataBlock = [](void* context, const xmlChar* text, int length) {
        Builder(context).Text(text, length, true);
        Builder(context).EndTextRun();
    };
    handler.comment = [](void* context, const xmlChar*) { Builder(context).EndTextRun(); };
    handler.processingInstruction = [](void* context, const xmlChar*, const xmlChar*) {
        Builder(context).EndTextRun();
    };
    handler.internalSubset = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        Builder(context).DocumentType();
    };
    handler.serror = [](void* context, xmlErrorPtr error) {
        if (error)
            Builder(context).Error(*error);
    };
    return handler;
}

// The parser's text goes nowhere: every error reaches the handler above.
void IgnoreGenericError(void*, const char*, ...) {}

}  // namespace

ScheduleReadResult ScheduleDocumentReader::Read(std::string_view bytes)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);  // per thread

    ScheduleReadResult result;
    auto storage = std::make_shared<DocumentStorage>();
    DocumentBuilder builder(bytes, result, *storage);
    static xmlSAXHandler handler = MakeHandler();
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(
        xmlCreatePushParserCtxt(&handler, &builder, nullptr, 0, nullptr), xmlFreeParserCtxt);
    if (!parser) {
        result.error = "cannot be read: no memory for the XML parser";
        return result;
    }
    builder.SetParser(parser.get());
    // No fetching of anything the document names, and UTF-8 whatever its declaration says, so that
    // the parser's offsets are the bytes'.
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);

    // Pieces, so that the parser's own buffer stays small whatever the size of the document.
    constexpr std::size_t kPiece = 1 << 20;
    std::size_t at = 0;
    do {
        const std::size_t piece = std::min(kPiece, bytes.size() - at);
        const bool last = at + piece == bytes.size();
        xmlParseChunk(parser.get(), bytes.data() + at, static_cast<int>(piece), last ? 1 : 0);
        at += piece;
        if (builder.SawDocumentType() || !parser->wellFormed)
            break;
    } while (at < bytes.size());

    if (builder.SawDocumentType()) {
        result.error = "declares a document type (<!DOCTYPE>), which a schedule never has; its "
                       "entities are not read";
        result.errorLine = builder.FirstErrorLine();
        return result;
    }
    if (!parser->wellFormed || result.document.root.name.empty()) {
        result.error = "not well-formed XML: " +
            (builder.FirstError().empty() ? std::string("no document element found") : builder.FirstError());
        result.errorLine = builder.FirstErrorLine();
        return result;
    }
    ReadDeclaration(bytes, *storage, result.document.declaration);
    result.document.storage = std::move(storage);
    result.ok = true;
    return result;
}

}  // namespace quorlin
