#include "schedule/ScheduleDocumentReader.h"

#include "schedule/ScheduleDocumentBuilder.h"
#include "schedule/ScheduleSizeLimit.h"
#include "schedule/WrittenFormScanner.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace quorlin {
namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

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

// The pseudo-attributes of the XML declaration at the start of the bytes, which the parser has
// found well-formed; a node without a name when the document has no declaration.
ScheduleNode ReadDeclaration(std::string_view bytes, std::vector<ScheduleAttribute>& attributes)
{
    attributes.clear();
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml") || bytes.size() < 6 || !IsXmlSpace(bytes[5]))
        return {};
    const std::size_t end = bytes.find("?>");
    std::string_view rest = bytes.substr(5, end == std::string_view::npos ? 0 : end - 5);
    for (;;) {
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
        attributes.push_back({name, rest.substr(1, close - 1)});
        rest.remove_prefix(close + 1);
    }
    return {"xml", attributes, 1};
}

// Hands libxml2's events to the builder, with names and values kept in the document's storage.
class LibxmlEvents {
public:
    LibxmlEvents(ScheduleDocumentBuilder& builder) : m_builder(builder), m_lines(builder.Bytes()) {}

    void SetParser(xmlParserCtxtPtr parser) { m_parser = parser; }
    bool SawDocumentType() const { return m_documentType; }
    bool TooMuch() const { return m_tooMuch; }
    const std::string& FirstError() const { return m_error; }
    int FirstErrorLine() const { return m_errorLine; }

    void StartElement(const xmlChar* localName, const xmlChar* prefix, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, const xmlChar** attributes)
    {
        m_attributes.clear();
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + std::ptrdiff_t{5} * i;  // local name, prefix, URI, value, end
            m_attributes.push_back(
                {Name(a[0], a[1]),
                 Value({reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3])})});
        }
        // Namespace declarations come apart from the other attributes; they go after them.
        for (int i = 0; i < namespaceCount; ++i) {
            const xmlChar* declared = namespaces[std::ptrdiff_t{2} * i];
            const std::string_view name = declared ? Name(declared, reinterpret_cast<const xmlChar*>("xmlns"))
                                                   : Name(reinterpret_cast<const xmlChar*>("xmlns"), nullptr);
            m_attributes.push_back({name, m_builder.Keep(View(namespaces[std::ptrdiff_t{2} * i + 1]))});
        }
        if (!m_builder.StartElement(Name(localName, prefix), m_attributes, TagLine()))
            Stop(m_tooMuch);
    }

    void EndElement() { m_builder.EndElement(); }

    void Text(const xmlChar* text, int length, bool whitespaceCounts)
    {
        const std::string_view chunk(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        const std::size_t first = whitespaceCounts ? 0 : chunk.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos)
            m_builder.Text(LineOf(text + first));
    }

    void EndTextRun() { m_builder.EndTextRun(); }

    void DocumentType() { Stop(m_documentType); }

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
    void Stop(bool& why)
    {
        why = true;
        m_errorLine = m_lines.LineAt(Offset());
        xmlStopParser(m_parser);
    }

    // Names come from the parser's dictionary, one pointer per distinct name, so each is kept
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
        const std::string_view name = m_builder.Keep(text);
        if (m_names.size() < 64)
            m_names.emplace_back(key, name);
        return name;
    }

    // The parser resolves every reference in a value but writes each ampersand back as "&#38;",
    // for a tree builder to resolve once more; there is no other reference left, since no entity
    // can be declared.
    std::string_view Value(std::string_view value)
    {
        if (value.find('&') == std::string_view::npos)
            return m_builder.Keep(value);
        std::string resolved;
        for (std::size_t at = 0; at < value.size();) {
            if (value.substr(at).starts_with("&#38;")) {
                resolved += '&';
                at += 5;
            } else {
                resolved += value[at++];
            }
        }
        return m_builder.Keep(resolved);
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
        const std::string_view bytes = m_builder.Bytes();
        const std::size_t at = std::min(Offset(), bytes.size());
        const std::size_t open = bytes.rfind('<', at == 0 ? 0 : at - 1);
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

    ScheduleDocumentBuilder& m_builder;
    LineCounter m_lines;
    xmlParserCtxtPtr m_parser = nullptr;
    bool m_documentType = false;
    bool m_tooMuch = false;
    std::string m_error;
    int m_errorLine = 0;
    std::vector<std::pair<std::pair<const xmlChar*, const xmlChar*>, std::string_view>> m_names;
    std::vector<ScheduleAttribute> m_attributes;
};

LibxmlEvents& Events(void* context)
{
    return *static_cast<LibxmlEvents*>(context);
}

xmlSAXHandler MakeHandler()
{
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = [](void* context, const xmlChar* localName, const xmlChar* prefix,
                                const xmlChar*, int namespaceCount, const xmlChar** namespaces,
                                int attributeCount, int, const xmlChar** attributes) {
        Events(context).StartElement(localName, prefix, namespaceCount, namespaces, attributeCount,
                                     attributes);
    };
    handler.endElementNs = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        Events(context).EndElement();
    };
    handler.characters = [](void* context, const xmlChar* text, int length) {
        Events(context).Text(text, length, false);
    };
    handler.ignorableWhitespace = handler.characters;
    handler.cdataBlock = [](void* context, const xmlChar* text, int length) {
        Events(context).Text(text, length, true);
        Events(context).EndTextRun();
    };
    handler.comment = [](void* context, const xmlChar*) { Events(context).EndTextRun(); };
    handler.processingInstruction = [](void* context, const xmlChar*, const xmlChar*) {
        Events(context).EndTextRun();
    };
    handler.internalSubset = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        Events(context).DocumentType();
    };
    handler.serror = [](void* context, xmlErrorPtr error) {
        if (error)
            Events(context).Error(*error);
    };
    return handler;
}

// Entities declared in a document type that the parser reads past an earlier error are kept in
// a document of the parser's own, which it frees only when it reaches the end of the input; a
// parse that stops inside the document type leaves it to the caller, and the context does not
// own it.
void FreeParser(xmlParserCtxtPtr parser)
{
    if (parser->myDoc)
        xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);
}

// The parser's text goes nowhere: every error reaches the handler above.
void IgnoreGenericError(void*, const char*, ...) {}

ScheduleReadResult ReadWithLibxml(std::string bytes)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);  // per thread

    ScheduleReadResult result;
    if (bytes.empty()) {
        result.error = "not well-formed XML: the document is empty";
        result.bytes = std::move(bytes);
        return result;
    }
    ScheduleDocumentBuilder builder(std::move(bytes));
    LibxmlEvents events(builder);
    // UTF-8 whatever the declaration says, so that the parser's offsets are the bytes', and
    // nothing that a document names is fetched.
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(
        xmlCreateMemoryParserCtxt(builder.Bytes().data(), static_cast<int>(builder.Bytes().size())),
        FreeParser);
    if (!parser) {
        result.error = "cannot be read: no memory for the XML parser";
        result.bytes = builder.TakeBytes();
        return result;
    }
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
    static xmlSAXHandler handler = MakeHandler();
    xmlSAXHandlerPtr ownHandler = parser->sax;
    parser->sax = &handler;
    parser->userData = &events;
    events.SetParser(parser.get());
    xmlParseDocument(parser.get());
    parser->sax = ownHandler;

    if (events.SawDocumentType() || events.TooMuch()) {
        result.error = events.TooMuch()
            ? "holds far more elements or attributes than a schedule of its size; it is not read further"
            : "declares a document type (<!DOCTYPE>), which a schedule never has; its entities are not read";
        result.errorLine = events.FirstErrorLine();
        result.bytes = builder.TakeBytes();
        return result;
    }
    ScheduleDocument document;
    if (parser->wellFormed) {
        std::vector<ScheduleAttribute> declaration;
        document = builder.Finish(ReadDeclaration(builder.Bytes(), declaration));
    }
    if (!parser->wellFormed || document.root.name.empty()) {
        result.error = "not well-formed XML: " +
            (events.FirstError().empty() ? std::string("no document element found") : events.FirstError());
        result.errorLine = events.FirstErrorLine();
        if (!parser->wellFormed)
            result.bytes = builder.TakeBytes();
        else
            result.bytes = std::string(document.bytes);
        return result;
    }
    result.document = std::move(document);
    result.ok = true;
    return result;
}

ScheduleReadResult TooLarge()
{
    ScheduleReadResult result;
    result.error = "is larger than any schedule this program writes (" +
        std::to_string(kLargestScheduleBytes) + " bytes); it is not read";
    return result;
}

}  // namespace

ScheduleReadResult ScheduleDocumentReader::Read(std::string_view bytes)
{
    if (bytes.size() > static_cast<std::uint64_t>(kLargestScheduleBytes))
        return TooLarge();
    std::string copy = TakeRecycledBuffer();
    copy.assign(bytes);
    return ReadOwned(std::move(copy));
}

ScheduleReadResult ScheduleDocumentReader::ReadOwned(std::string bytes)
{
    if (bytes.size() > static_cast<std::uint64_t>(kLargestScheduleBytes))
        return TooLarge();
    // What this program writes reads at once; anything else goes to the conforming parser.
    {
        ScheduleDocumentBuilder builder(std::move(bytes));
        if (ScanWrittenForm(builder)) {
            ScheduleReadResult result;
            std::array<ScheduleAttribute, 2> declaration;
            result.document = builder.Finish(WrittenFormDeclaration(builder.Bytes(), declaration));
            result.ok = true;
            result.inWrittenForm = true;
            return result;
        }
        bytes = builder.TakeBytes();
    }
    return ReadWithLibxml(std::move(bytes));
}

}  // namespace quorlin
