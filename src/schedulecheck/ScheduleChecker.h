#pragma once

#include "common/FileSystem.h"
#include "common/ProgressObserver.h"
#include "clock/LocalTime.h"
#include "schedule/ScheduleDocument.h"
#include "schedulecheck/ScheduleCheckReport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// Checks schedule documents against what this program writes: each document by the rules of
// ScheduleRules, each file's MD5 companion, and, across the files checked, that the days of one
// zone follow each other without a gap or an overlap and that each ad has one length. Problems go
// to the report with the file and, where they have one, the line. Only a summary of each day and
// the lengths of its ads are kept, so a year of files can be checked one after the other. A file larger than
// any day this program writes (kLargestScheduleBytes) is a problem and is not read.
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

    // CheckFile for each file, with the same problems in the same order, but up to two files at a
    // time, each read, hashed and checked on a thread of its own: each document that could be read
    // goes to eachDocument on the calling thread, in the order of the files, with its path and its
    // spot budget: the one set, or the one its avails show (as Airtime::AddDay would infer it), or
    // none. Only a few files are in hand at any moment, so memory is that of a few days however many files
    // there are. The file system is used from those threads.
    using EachDocument = std::function<void(const std::string& path, const ScheduleDocument&,
                                            std::optional<std::int64_t> spotBudget)>;
    void CheckFiles(std::span<const std::string> paths, ScheduleCheckReport& report,
                    const EachDocument& eachDocument);

    // The same, asking progress whether to stop while it waits and after each document: a stop
    // ends the reading, hashing and checking of the files in hand between their steps (a file
    // being read, between its pieces) and hands nothing more on. Gives how many files were
    // checked, the first ones: all of them unless it stopped. The report and the days hold those
    // files, and nothing of the rest.
    std::size_t CheckFiles(std::span<const std::string> paths, ScheduleCheckReport& report,
                           const EachDocument& eachDocument, ProgressObserver& progress);

    // The rule across the documents checked so far: for each zone, consecutive dates must meet,
    // the end of one day one second before the beginning of the next, no date may come twice
    // and none may be missing between the first and the last.
    void CheckDays(ScheduleCheckReport& report) const;

    // The rule across the spots of the documents checked so far: every spot of one ad (its spotId)
    // lasts as long (its adId's seconds), since the ad list gives each ad one duration. The length
    // most of an ad's spots have is taken for the ad's (the earliest of those as many); each other
    // length is a problem at the first spot that has it.
    void CheckAdLengths(ScheduleCheckReport& report) const;

private:
    struct DaySummary {
        std::string path;
        int line = 0;
        std::string zone;
        CalendarDate date;
        std::string beginText;
        std::string endText;
    };

    // One length of an ad's spots: how many spots have it, and where the first of them is.
    struct LengthSeen {
        std::int32_t seconds = 0;
        std::int64_t spots = 0;
        std::string path;  // empty in one file's findings: the file is theirs
        int line = 0;
    };
    struct AdLengths {
        std::string ad;
        std::vector<LengthSeen> lengths;  // in the order first seen
    };

    // What one file gives, worked out without touching the checker, so that files can be
    // examined at once and taken in order.
    struct FileFindings {
        ScheduleCheckReport report;
        std::optional<ScheduleDocument> document;
        std::optional<DaySummary> day;
        std::optional<std::int64_t> spotBudget;  // for the airtime
        std::vector<AdLengths> adLengths;
        bool stopped = false;  // the file was not examined to its end
    };

    static std::vector<AdLengths> TallyAdLengths(const ScheduleDocument& document);
    // Counts the spots of a length an ad has already, or adds the length while the ad has room.
    static void AddLength(std::vector<LengthSeen>& lengths, LengthSeen&& length);
    FileFindings ExamineDocument(const std::string& path, std::string bytes) const;
    // Cut short, with stopped set and nothing else, once a stop is requested.
    FileFindings ExamineFile(const std::string& path, const std::stop_token& stop) const;
    void CheckCompanion(const std::string& path, std::string_view bytes, ScheduleCheckReport& report) const;
    std::optional<ScheduleDocument> Take(const std::string& path, FileFindings&& findings,
                                         ScheduleCheckReport& report);

    FileSystem& m_fileSystem;
    std::optional<std::int64_t> m_spotBudget;
    std::vector<DaySummary> m_days;
    std::vector<AdLengths> m_adLengths;  // in the order the ads were first seen
    std::map<std::string, std::size_t, std::less<>> m_adIndex;  // into m_adLengths
};

}  // namespace quorlin
