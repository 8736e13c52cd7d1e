#include "schedule/ScheduleDocumentBuilder.h"

#include "common/SameText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace quorlin {
namespace {

constexpr std::size_t kBlock = std::size_t{256} * 1024;
constexpr std::size_t kModelSlack = std::size_t{64} * 1024;
constexpr std::string_view kText = "#text";

// Memory that documents gave back, for the next document to fill: fresh memory costs a page
// fault per page, as much as reading the document itself. It keeps no more than a few days' worth.
class Recycled {
public:
    static Recycled& Shared()
    {
        static Recycled recycled;
        return recycled;
    }

    std::unique_ptr<std::byte[]> TakeBlock()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_blocks.empty()) {
                std::unique_ptr<std::byte[]> block = std::move(m_blocks.back());
                m_blocks.pop_back();
                return block;
            }
        }
        return std::make_unique_for_overwrite<std::byte[]>(kBlock);
    }
    void GiveBlock(std::unique_ptr<std::byte[]> block)
    {
        const std::lock_guard lock(m_mutex);
        if (m_blocks.size() < kKeptBlocks)
            m_blocks.push_back(std::move(block));
    }

    // A byte buffer with room, for the next file's bytes; what it holds is of no meaning. It keeps
    // its size, so that a reader may read into it without clearing it first.
    std::string TakeBuffer()
    {
        const std::lock_guard lock(m_mutex);
        if (m_buffers.empty())
            return {};
        std::string buffer = std::move(m_buffers.back());
        m_buffers.pop_back();
        return buffer;
    }
    void GiveBuffer(std::string buffer)
    {
        const std::lock_guard lock(m_mutex);
        if (m_buffers.size() < kKeptBuffers && buffer.capacity() <= kLargestKeptBuffer)
            m_buffers.push_back(std::move(buffer));
    }

private:
    static constexpr std::size_t kKeptBlocks = 256;  // 64 MiB, more than the documents of a few days use
    static constexpr std::size_t kKeptBuffers = 3;
    static constexpr std::size_t kLargestKeptBuffer = 16 << 20;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::vector<std::string> m_buffers;
};

// The lists a document is built in before they go to its storage, kept from one document to the
// next by each thread so that they grow once.
struct BuildLists {
    std::vector<ScheduleWindow> windows;
    std::vector<ScheduleAvail> avails;
    std::vector<ScheduleSpot> spots;
};

BuildLists& ThreadLists()
{
    thread_local BuildLists lists;
    lists.windows.clear();
    lists.avails.clear();
    lists.spots.clear();
    return lists;
}

}  // namespace

// The document's bytes and the blocks its nodes and made-up texts live in; the blocks never move,
// so the views into them stay valid for as long as any copy of the document holds the storage.
struct ScheduleDocumentBuilder::Storage {
    std::string bytes;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::vector<std::unique_ptr<std::byte[]>> largeBlocks;
    std::byte* next = nullptr;
    std::size_t left = 0;
    std::size_t used = 0;

    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage()
    {
        for (std::unique_ptr<std::byte[]>& block : blocks)
            Recycled::Shared().GiveBlock(std::move(block));
        Recycled::Shared().GiveBuffer(std::move(bytes));
    }

    void* Allocate(std::size_t size, std::size_t align)
    {
        used += size;
        if (size + align > kBlock / 4) {
            largeBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size + align));
            std::byte* at = largeBlocks.back().get();
            return at + (align - reinterpret_cast<std::uintptr_t>(at) % align) % align;
        }
        std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(next) % align) % align;
        if (next == nullptr || pad + size > left) {
            blocks.push_back(Recycled::Shared().TakeBlock());
            next = blocks.back().get();
            left = kBlock;
            pad = (align - reinterpret_cast<std::uintptr_t>(next) % align) % align;
        }
        void* at = next + pad;
        next += pad + size;
        left -= pad + size;
        return at;
    }

    template<typename T> std::span<const T> Copy(std::span<const T> items)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (items.empty())
            return {};
        T* at = static_cast<T*>(Allocate(items.size() * sizeof(T), alignof(T)));
        std::memcpy(static_cast<void*>(at), items.data(), items.size() * sizeof(T));
        return {at, items.size()};
    }
};

ScheduleDocumentBuilder::ScheduleDocumentBuilder(std::string bytes)
    : m_storage(std::make_shared<Storage>()), m_windows(ThreadLists().windows),
      m_avails(ThreadLists().avails), m_spots(ThreadLists().spots)
{
    m_storage->bytes = std::move(bytes);
    m_bytes = m_storage->bytes;
}

ScheduleDocumentBuilder::~ScheduleDocumentBuilder() = default;

std::string_view ScheduleDocumentBuilder::Keep(std::string_view text)
{
    if (text.empty())
        return {};
    char* at = static_cast<char*>(m_storage->Allocate(text.size(), 1));
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

std::size_t ScheduleDocumentBuilder::ModelSize() const
{
    return m_storage->used + m_document.strays.size() * sizeof(ScheduleNode) +
        m_windows.size() * sizeof(ScheduleWindow) + m_avails.size() * sizeof(ScheduleAvail) +
        m_spots.size() * sizeof(ScheduleSpot);
}

bool ScheduleDocumentBuilder::StartElement(std::string_view name,
                                           std::span<const ScheduleAttribute> attributes, int line)
{
    ++m_depth;
    m_textRun = false;
    if (m_tooMuch)
        return false;
    if (m_skipFrom != 0)
        return true;
    // Many small elements or attributes could take ten times a document's bytes; they are not
    // followed that far. Looked at now and then, since a schedule is far from that.
    if ((++m_elements & 0xFF) == 0 && ModelSize() > 4 * m_bytes.size() + kModelSlack) {
        m_tooMuch = true;
        return false;
    }
    static constexpr std::array<std::string_view, 5> kExpected{"", "Program", "Window", "Avail", "Spot"};
    const std::size_t level = static_cast<std::size_t>(m_depth - 1);
    if (level > 0 && (level >= kExpected.size() || !SameText(name, kExpected[level]))) {
        m_document.strays.push_back({name, {}, line});
        m_skipFrom = m_depth;
        return true;
    }
    const ScheduleNode node{name, m_storage->Copy(attributes), line};
    switch (level) {
    case 0: m_document.root = node; break;
    case 1: m_program = {node, {}}; break;
    case 2: m_window = {node, {}}; break;
    case 3: m_avail = {node, {}}; break;
    default: m_spots.push_back({node}); break;
    }
    return true;
}

void ScheduleDocumentBuilder::EndElement()
{
    m_textRun = false;
    const int depth = m_depth--;
    if (m_skipFrom != 0) {
        if (m_skipFrom == depth)
            m_skipFrom = 0;
        return;
    }
    if (m_tooMuch)
        return;
    switch (depth) {
    case 2:
        m_program.windows = m_storage->Copy(std::span<const ScheduleWindow>(m_windows));
        m_windows.clear();
        m_document.programs.push_back(m_program);
        break;
    case 3:
        m_window.avails = m_storage->Copy(std::span<const ScheduleAvail>(m_avails));
        m_avails.clear();
        m_windows.push_back(m_window);
        break;
    case 4:
        m_avail.spots = m_storage->Copy(std::span<const ScheduleSpot>(m_spots));
        m_spots.clear();
        m_avails.push_back(m_avail);
        break;
    default: break;
    }
}

void ScheduleDocumentBuilder::Text(int line)
{
    if (m_skipFrom != 0 || m_depth == 0 || m_textRun || m_tooMuch)
        return;
    m_textRun = true;
    m_document.strays.push_back({kText, {}, line});
}

ScheduleDocument ScheduleDocumentBuilder::Finish(const ScheduleNode& declaration)
{
    ScheduleDocument document = std::move(m_document);
    document.declaration = declaration;
    document.declaration.attributes = m_storage->Copy(declaration.attributes);
    document.bytes = m_bytes;
    document.storage = std::move(m_storage);
    return document;
}

std::string ScheduleDocumentBuilder::TakeBytes()
{
    std::string bytes = std::move(m_storage->bytes);
    m_bytes = {};
    return bytes;
}

std::string TakeRecycledBuffer()
{
    return Recycled::Shared().TakeBuffer();
}

}  // namespace quorlin
