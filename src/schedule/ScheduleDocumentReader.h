#pragma once

#include "schedule/ScheduleDocument.h"

#include <string>
#include <string_view>

namespace quorlin {

struct ScheduleReadResult {
    bool ok = false;
    ScheduleDocument document;  // filled when ok
    std::string error;  // why the bytes are not a well-formed document, when not ok
    int errorLine = 0;  // the line of the error, 1 for the first; 0 when unknown
};

// Reads a schedule document back from its bytes (UTF-8 XML) into Schedule, Program, Window, Avail
// and Spot elements, keeping each element's line. It judges nothing but well-formedness: an
// element out of place is kept as a stray for the checker to report.
class ScheduleDocumentReader {
public:
    static ScheduleReadResult Read(std::string_view bytes);
};

}  // namespace quorlin
