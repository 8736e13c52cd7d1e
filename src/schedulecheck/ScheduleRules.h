#pragma once

#include "schedule/ScheduleDocument.h"
#include "schedulecheck/ScheduleCheckReport.h"
#include "schedulecheck/SpotBudgetInference.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quorlin {

// One schedule document as the rules see it.
struct ScheduleFileView {
    std::string_view path;  // empty for a document checked from memory: no file-name rule then
    std::string_view bytes;
    const ScheduleDocument& document;
    std::optional<std::int64_t> spotBudget;  // the known budget; without it no avail is held against one
};

// A rule looks at one document and adds what it finds to the report. Each rule stands alone:
// none relies on another having passed, so one fault is reported once, by its own rule.
using ScheduleDocumentRule = void (*)(const ScheduleFileView& file, ScheduleCheckReport& report);

// The rules a document written by this program passes, in the order they run.
std::span<const ScheduleDocumentRule> ScheduleDocumentRules();

// The rule of the bytes themselves (byte-order mark, UTF-8, characters XML does not allow, line
// ends), which holds whether or not they read as a document. Gives the line of the first character
// that is not UTF-8 or that XML does not allow, 0 when there is none.
int CheckScheduleBytes(std::string_view path, std::string_view bytes, ScheduleCheckReport& report);

// A rule reports at most this many findings per document; the rest are counted in one line.
inline constexpr int kFindingsPerRule = 20;

}  // namespace quorlin
