#include "schedulecheck/ScheduleChecker.h"

#include "digest/Md5Companion.h"
#include "digest/TCMD5.h"
#include "schedule/LocalClockInstants.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleValueText.h"
#include "schedulecheck/ScheduleRules.h"

#include <algorithm>
#include <map>

namespace quorlin {
namespace {

bool IsLowerHexDigest(std::string_view text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::vector<Instant> Instants(std::string_view text)
{
    const auto parsed = ParseIsoDateTime(text);
    return parsed ? InstantsOfLocalTime(parsed->local) : std::vector<Instant>{};
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, FileSystem& fileSystem)
{
    const std::unique_ptr<InputFile> input = fileSystem.OpenInput(path, OpenMode::Read);
    if (!input)
        return std::nullopt;
    std::string bytes;
    if (const auto size = input->Size())
        bytes.reserve(static_cast<std::size_t>(*size));
    char buffer[1 << 16];
    for (;;) {
        const std::ptrdiff_t count = input->Read(buffer, sizeof buffer);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

ScheduleChecker::ScheduleChecker(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

std::optional<ScheduleDocument> ScheduleChecker::CheckDocument(const std::string& path,
                                                               std::string_view bytes,
                                                               ScheduleCheckReport& report)
{
    ScheduleReadResult read = ScheduleDocumentReader::Read(bytes);
    if (!read.ok) {
        report.Add(path, read.errorLine, ScheduleRule::Reading, "not well-formed XML: " + read.error);
        return std::nullopt;
    }
    const ScheduleFileView view{path, bytes, read.document, m_spotBudget};
    for (const ScheduleDocumentRule rule : ScheduleDocumentRules())
        rule(view, report);

    const ScheduleNode& root = read.document.root;
    if (const auto date = ParseBroadcastDate(root.Value("broadcastDate"))) {
        m_days.push_back({path, root.line, std::string(root.Value("zoneName")), *date,
                          std::string(root.Value("begDateTime")), std::string(root.Value("endDateTime"))});
    }
    return std::move(read.document);
}

std::optional<ScheduleDocument> ScheduleChecker::CheckFile(const std::string& path,
                                                           ScheduleCheckReport& report)
{
    const std::optional<std::string> bytes = ReadWholeFile(path, m_fileSystem);
    if (!bytes) {
        report.Add(path, 0, ScheduleRule::Reading, "cannot be read");
        return std::nullopt;
    }
    CheckCompanion(path, *bytes, report);
    return CheckDocument(path, *bytes, report);
}

void ScheduleChecker::CheckCompanion(const std::string& path, std::string_view bytes,
                                     ScheduleCheckReport& report)
{
    const std::string companionPath = Md5CompanionPath(path);
    const std::optional<std::string> companion = ReadWholeFile(companionPath, m_fileSystem);
    if (!companion) {
        report.Add(path, 0, ScheduleRule::Companion, "has no MD5 companion " + companionPath);
        return;
    }
    if (!IsLowerHexDigest(*companion)) {
        report.Add(path, 0, ScheduleRule::Companion,
                   "the MD5 companion " + companionPath +
                       " does not hold just 32 lower-case hexadecimal digits");
        return;
    }
    const std::string digest = TCMD5().HashData(bytes.data(), bytes.size());
    if (*companion != digest) {
        report.Add(path, 0, ScheduleRule::Companion,
                   "the MD5 companion " + companionPath + " holds " + *companion +
                       ", but the file's MD5 is " + digest);
    }
}

void ScheduleChecker::CheckDays(ScheduleCheckReport& report) const
{
    std::map<std::string, std::vector<const DaySummary*>> zones;
    for (const DaySummary& day : m_days)
        zones[day.zone].push_back(&day);
    for (auto& [zone, days] : zones) {
        std::stable_sort(days.begin(), days.end(), [](const DaySummary* a, const DaySummary* b) {
            return DaysFromCivil(a->date) < DaysFromCivil(b->date);
        });
        for (std::size_t i = 1; i < days.size(); ++i) {
            const DaySummary& before = *days[i - 1];
            const DaySummary& after = *days[i];
            const std::string dates = "zone " + zone + ", " + DateText(before.date);
            const std::int64_t apart = DaysFromCivil(after.date) - DaysFromCivil(before.date);
            if (apart == 0) {
                report.Add(after.path, after.line, ScheduleRule::Contiguity,
                           "a second schedule for " + dates + "; " + before.path + " holds that day too");
                continue;
            }
            if (apart > 1) {
                report.Add(after.path, after.line, ScheduleRule::Contiguity,
                           "no schedule for zone " + zone + " from " + DateText(AddDays(before.date, 1)) +
                               " to " + DateText(AddDays(after.date, -1)) + ", the days between " +
                               before.path + " and this one");
                continue;
            }
            // The next day begins one second after this one ends, whichever instants the two
            // clock texts name on a day the clock is changed.
            const std::vector<Instant> ends = Instants(before.endText);
            const std::vector<Instant> begins = Instants(after.beginText);
            if (ends.empty() || begins.empty())
                continue;  // the document's own rules name the text
            std::optional<std::int64_t> nearest;
            for (const Instant end : ends) {
                for (const Instant begin : begins) {
                    const std::int64_t gap = begin - (end + 1);
                    if (!nearest || std::llabs(gap) < std::llabs(*nearest))
                        nearest = gap;
                }
            }
            if (*nearest != 0) {
                report.Add(after.path, after.line, ScheduleRule::Contiguity,
                           std::string(*nearest > 0 ? "a gap" : "an overlap") + " of " +
                               std::to_string(std::llabs(*nearest)) + " s between the days of " + dates +
                               " (ends " + before.endText + ") and " + DateText(after.date) + " (begins " +
                               after.beginText + ")");
            }
        }
    }
}

}  // namespace quorlin
