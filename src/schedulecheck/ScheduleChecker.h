#pragma once

#include "common/FileSystem.h"
#include "schedule/LocalTime.h"
#include "schedule/ScheduleDocument.h"
#include "schedulecheck/ScheduleCheckReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// Checks schedule documents against what this program writes: each document by the rules of
// ScheduleRules, each file's MD5 companion, and, across the files checked, that the days of one
// zone follow each other without a gap or an overlap. Problems go to the report with the file
// and, where they have one, the line. Only a summary of each day is kept, so a year of files
// can be checked one after the other.
class ScheduleChecker {
public:
    explicit ScheduleChecker(FileSystem& fileSystem);

    // The spot budget the documents were written with, when the caller knows it: an avail that holds
    // more is a problem. Without it no avail is held against a budget, since none that the
    // document could show would be sure (SpotBudgetInference.h).
    void SetSpotBudget(std::optional<std::int64_t> seconds) { m_spotBudget = seconds; }

    // Checks one document's bytes; the path only names it (empty: no file-name rule). Gives the
    // document when it could be read.
    std::optional<ScheduleDocument> CheckDocument(const std::string& path, std::string_view bytes,
                                                  ScheduleCheckReport& report);

    // Reads the file and checks it and its companion.
    std::optional<ScheduleDocument> CheckFile(const std::string& path, ScheduleCheckReport& report);

    // The rule across the documents checked so far: for each zone, consecutive dates must meet,
    // the end of one day one second before the beginning of the next, no date may come twice
    // and none may be missing between the first and the last.
    void CheckDays(ScheduleCheckReport& report) const;

private:
    struct DaySummary {
        std::string path;
        int line = 0;
        std::string zone;
        CalendarDate date;
        std::string beginText;
        std::string endText;
    };

    void CheckCompanion(const std::string& path, std::string_view bytes, ScheduleCheckReport& report);

    FileSystem& m_fileSystem;
    std::optional<std::int64_t> m_spotBudget;
    std::vector<DaySummary> m_days;
};

// The whole file, or none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, FileSystem& fileSystem);

}  // namespace quorlin
