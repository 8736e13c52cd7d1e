#include "schedule/ScheduleDocumentReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

namespace quorlin {
namespace {

// Lines of byte offsets: pugixml gives offsets, people want lines.
class LineIndex {
public:
    explicit LineIndex(std::string_view bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n')
                m_lineEnds.push_back(static_cast<std::ptrdiff_t>(i));
        }
    }
    int LineAt(std::ptrdiff_t offset) const
    {
        if (offset < 0)
            return 0;
        const auto before = std::lower_bound(m_lineEnds.begin(), m_lineEnds.end(), offset);
        return static_cast<int>(before - m_lineEnds.begin()) + 1;
    }

private:
    std::vector<std::ptrdiff_t> m_lineEnds;
};

class TreeWalk {
public:
    TreeWalk(const LineIndex& lines, ScheduleDocument& document) : m_lines(lines), m_document(document) {}

    ScheduleNode Node(const pugi::xml_node& node) const
    {
        ScheduleNode read;
        read.line = m_lines.LineAt(node.offset_debug());
        if (node.type() == pugi::node_element || node.type() == pugi::node_declaration) {
            read.name = node.name();
            for (const pugi::xml_attribute& attribute : node.attributes())
                read.attributes.emplace_back(attribute.name(), attribute.value());
        } else {
            read.name = "#text";
        }
        return read;
    }

    // Whether the child is the element expected here; anything else but a comment or a
    // processing instruction is kept as a stray.
    bool Expect(const pugi::xml_node& child, const char* name)
    {
        if (child.type() == pugi::node_element && std::string_view(child.name()) == name)
            return true;
        if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata ||
            child.type() == pugi::node_cdata)
            m_document.strays.push_back(Node(child));
        return false;
    }

    void Schedule(const pugi::xml_node& root)
    {
        m_document.root = Node(root);
        for (const pugi::xml_node& child : root.children()) {
            if (Expect(child, "Program"))
                Program(child);
        }
    }

private:
    void Program(const pugi::xml_node& node)
    {
        ScheduleProgram& program = m_document.programs.emplace_back();
        program.node = Node(node);
        for (const pugi::xml_node& child : node.children()) {
            if (!Expect(child, "Window"))
                continue;
            ScheduleWindow& window = program.windows.emplace_back();
            window.node = Node(child);
            for (const pugi::xml_node& availNode : child.children()) {
                if (Expect(availNode, "Avail"))
                    Avail(availNode, window);
            }
        }
    }

    void Avail(const pugi::xml_node& node, ScheduleWindow& window)
    {
        ScheduleAvail& avail = window.avails.emplace_back();
        avail.node = Node(node);
        for (const pugi::xml_node& child : node.children()) {
            if (!Expect(child, "Spot"))
                continue;
            avail.spots.push_back({Node(child)});
            for (const pugi::xml_node& inner : child.children())
                Expect(inner, "");  // a Spot holds nothing
        }
    }

    const LineIndex& m_lines;
    ScheduleDocument& m_document;
};

}  // namespace

ScheduleReadResult ScheduleDocumentReader::Read(std::string_view bytes)
{
    ScheduleReadResult result;
    const LineIndex lines(bytes);
    pugi::xml_document xml;
    // No DOCTYPE handling of pugixml's own: a DTD is skipped and its entities never expanded.
    const pugi::xml_parse_result parsed = xml.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) {
        result.error = parsed.description();
        result.errorLine = lines.LineAt(parsed.offset);
        return result;
    }

    TreeWalk walk(lines, result.document);
    bool haveRoot = false;
    for (const pugi::xml_node& child : xml.children()) {
        if (child.type() == pugi::node_declaration && result.document.declaration.name.empty()) {
            result.document.declaration = walk.Node(child);
        } else if (child.type() == pugi::node_element) {
            ++result.document.topLevelElements;
            if (!haveRoot) {
                haveRoot = true;
                walk.Schedule(child);
            } else {
                result.document.strays.push_back(walk.Node(child));
            }
        }
    }
    if (!haveRoot) {
        result.error = "No document element found";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace quorlin
