#pragma once

#include "schedule/ScheduleDocument.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// Builds a ScheduleDocument from the elements of its bytes as a parser meets them: an element
// where the schedule has none of that name becomes a stray, and what it holds is passed over.
// The document owns the bytes, so names and values may point into Bytes(); what a parser makes
// up (a value with its references resolved) is kept with Keep().
class ScheduleDocumentBuilder {
public:
    explicit ScheduleDocumentBuilder(std::string bytes);
    ~ScheduleDocumentBuilder();
    ScheduleDocumentBuilder(const ScheduleDocumentBuilder&) = delete;
    ScheduleDocumentBuilder& operator=(const ScheduleDocumentBuilder&) = delete;

    std::string_view Bytes() const { return m_bytes; }
    std::string_view Keep(std::string_view text);

    // False, and nothing more is built, once the document takes far more memory than a schedule
    // of its size would: a schedule's model takes about twice its bytes.
    bool StartElement(std::string_view name, std::span<const ScheduleAttribute> attributes, int line);
    void EndElement();
    // Text other than white space, as a stray at the line where it starts, once for each run of it.
    void Text(int line);
    void EndTextRun() { m_textRun = false; }

    ScheduleDocument Finish(const ScheduleNode& declaration);
    // The bytes back, for another parser to build the document again from the start.
    std::string TakeBytes();

private:
    struct Storage;
    std::size_t ModelSize() const;

    std::shared_ptr<Storage> m_storage;
    std::string_view m_bytes;
    ScheduleDocument m_document;
    int m_depth = 0;
    int m_skipFrom = 0;  // the depth of the stray being passed over; 0 when none
    std::size_t m_elements = 0;
    bool m_textRun = false;
    bool m_tooMuch = false;
    ScheduleProgram m_program;
    ScheduleWindow m_window;
    ScheduleAvail m_avail;
    std::vector<ScheduleWindow>& m_windows;
    std::vector<ScheduleAvail>& m_avails;
    std::vector<ScheduleSpot>& m_spots;
};

// A buffer with room that an earlier document's bytes left, for the next document's bytes to be
// read into; what it holds is of no meaning, but it keeps its size, so that it need not be cleared
// first. Empty when there is none.
std::string TakeRecycledBuffer();

}  // namespace quorlin
