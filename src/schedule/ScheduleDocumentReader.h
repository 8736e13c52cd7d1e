#pragma once

#include "schedule/ScheduleDocument.h"

#include <string>
#include <string_view>

namespace quorlin {

struct ScheduleReadResult {
    bool ok = false;
    ScheduleDocument document;  // filled when ok
    std::string error;  // what stops the bytes being read as a schedule, when not ok
    int errorLine = 0;  // the line of the error, 1 for the first; 0 when unknown
    std::string bytes;  // when not ok, the bytes given, back to the caller
    // The bytes are in the exact form the writer gives: UTF-8 without a byte-order mark, CR LF line
    // ends, one tag a line, no character that XML does not allow.
    bool inWrittenForm = false;
};

// Reads a schedule document back from its bytes (UTF-8 XML) into Schedule, Program, Window, Avail
// and Spot elements, keeping each element's line. It is as strict as a conforming XML parser:
// bytes that are not well-formed XML 1.0 are not read, and neither is a document with a document
// type declaration, which a schedule never has: its entities are never expanded nor fetched.
// Beyond that it judges nothing: an element out of place is kept as a stray for the checker.
// What this program writes is read by a scanner of that form alone; anything else by libxml2.
// Any number of threads may read at once.
class ScheduleDocumentReader {
public:
    static ScheduleReadResult Read(std::string_view bytes);
    // The same, with the document taking the bytes rather than a copy of them.
    static ScheduleReadResult ReadOwned(std::string bytes);
};

}  // namespace quorlin
