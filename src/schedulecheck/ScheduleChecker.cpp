/*
 * Checks schedule files in two stages. The examining functions are const and put what they learn
 * of one file in a FileFindings; Take then merges that into the caller's report and into the days
 * and ad lengths kept for the whole run. This split lets CheckFiles examine files on worker
 * threads while Take runs on the calling thread in the order of the paths. CheckDays and
 * CheckAdLengths judge only what Take has gathered so far, so they come after the files. They
 * clear nothing, so a second call reports the same problems again.
 */
#include "schedulecheck/ScheduleChecker.h"

#include "common/BoundedWorkQueue.h"
#include "common/ReadAtMost.h"
#include "common/SameText.h"
#include "digest/Md5Companion.h"
#include "digest/TCMD5.h"
#include "schedule/LocalClockInstants.h"
#include "schedule/ScheduleDocumentBuilder.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleSizeLimit.h"
#include "schedule/ScheduleValueText.h"
#include "schedulecheck/ScheduleRules.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace quorlin {
namespace {

constexpr std::size_t kDigestLength = 32;

// The ads and lengths that a run of files is checked for, at most: a file made to hold a name
// or a length in every spot must not make the checker keep them all. A real ad list is far
// shorter, and an ad of more lengths than this is a problem already.
constexpr std::size_t kMostAdsTracked = 4096;
constexpr std::size_t kMostLengthsPerAd = 8;

// The size is tested first, so an empty companion or one of 33 characters fails whatever it holds.
// Upper-case digits fail too.
bool IsLowerHexDigest(std::string_view text)
{
    return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

ScheduleChecker::ScheduleChecker(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

void ScheduleChecker::AddLength(std::vector<LengthSeen>& lengths, LengthSeen&& length)
{
    // Lengths are matched by their seconds alone. The entry already there keeps its path and line,
    // so a problem points to the first spot of that length. Once kMostLengthsPerAd lengths are
    // held, a new one is dropped with its spots, while the known ones go on counting.
    const auto same = std::find_if(lengths.begin(), lengths.end(),
                                   [&](const LengthSeen& l) { return l.seconds == length.seconds; });
    if (same != lengths.end())
        same->spots += length.spots;
    else if (lengths.size() < kMostLengthsPerAd)
        lengths.push_back(std::move(length));
}

std::vector<ScheduleChecker::AdLengths> ScheduleChecker::TallyAdLengths(const ScheduleDocument& document)
{
    std::vector<AdLengths> ads;
    // A few ads take turns in every avail: they are looked for one by one, and through the index
    // only when there are many.
    constexpr std::size_t kLookedForInTurn = 16;
    std::map<std::string, std::size_t, std::less<>> index;
    // The pointer leads into ads and holds only until the next call, which may grow the vector.
    // The caller uses it up before it looks for another ad.
    const auto find = [&](std::string_view ad) -> AdLengths* {
        if (ads.size() <= kLookedForInTurn) {
            for (AdLengths& seen : ads) {
                if (SameText(seen.ad, ad))
                    return &seen;
            }
        } else if (const auto at = index.find(ad); at != index.end()) {
            return &ads[at->second];
        }
        if (ads.size() >= kMostAdsTracked)
            return nullptr;
        ads.push_back({std::string(ad), {}});
        // The index stays empty up to 16 ads. Adding the 17th puts all 17 in it at once, and from
        // then on each new ad adds itself. It holds positions, not pointers, since ads moves its
        // elements when it grows.
        if (ads.size() > kLookedForInTurn) {
            if (index.empty()) {
                for (std::size_t i = 0; i < ads.size(); ++i)
                    index.emplace(ads[i].ad, i);
            } else {
                index.emplace(ads.back().ad, ads.size() - 1);
            }
        }
        return &ads.back();
    };
    document.ForEachAvail([&](const ScheduleWindow&, const ScheduleAvail& avail) {
        for (const ScheduleSpot& spot : avail.spots) {
            const std::optional<std::int32_t> seconds = ParseAdIdSeconds(spot.node.Value("adId"));
            if (!seconds)
                continue;  // the attribute rule names it
            AdLengths* ad = find(spot.node.Value("spotId"));
            if (!ad)
                continue;
            AddLength(ad->lengths, {*seconds, 1, {}, spot.node.line});
        }
    });
    return ads;
}

ScheduleChecker::FileFindings ScheduleChecker::ExamineDocument(const std::string& path,
                                                               std::string bytes) const
{
    FileFindings findings;
    ScheduleCheckReport& report = findings.report;
    // CheckDocument comes here with bytes that no ReadAtMost has limited, so the size is tested
    // here as well, before the reader does any work.
    if (bytes.size() > static_cast<std::uint64_t>(kLargestScheduleBytes)) {
        report.Add(path, 0, ScheduleRule::Reading,
                   "is " + std::to_string(bytes.size()) +
                       " bytes long, more than any schedule this program writes (" +
                       std::to_string(kLargestScheduleBytes) + " bytes); it is not read");
        return findings;
    }
    ScheduleReadResult read = ScheduleDocumentReader::ReadOwned(std::move(bytes));
    // The bytes' own rule holds whether or not they read, and has nothing to find in the form the
    // writer gives. A character XML does not allow stops the reading where it stands, and is then
    // the one finding of that fault.
    if (!read.inWrittenForm) {
        // The bytes were moved into the reader, so they are looked at where it left them: in the
        // document when it read, in the result when it did not.
        const std::string_view own = read.ok ? read.document.bytes : std::string_view(read.bytes);
        const int badCharacterLine = CheckScheduleBytes(path, own, report);
        if (!read.ok && (badCharacterLine == 0 || read.errorLine < badCharacterLine))
            report.Add(path, read.errorLine, ScheduleRule::Reading, read.error);
    }
    if (!read.ok)
        return findings;
    const ScheduleFileView view{path, read.document.bytes, read.document, m_spotBudget};
    for (const ScheduleDocumentRule rule : ScheduleDocumentRules())
        rule(view, report);
    // The airtime's budget, as Airtime::AddDay would infer it, worked out once here.
    findings.spotBudget = m_spotBudget ? m_spotBudget : InferSpotBudget(read.document);
    findings.adLengths = TallyAdLengths(read.document);

    const ScheduleNode& root = read.document.root;
    // Without a date that parses the file gives no day. CheckDays then sees the days around it as
    // neighbours and reports the date between them as missing.
    if (const auto date = ParseBroadcastDate(root.Value("broadcastDate"))) {
        findings.day = DaySummary{path,
                                  root.line,
                                  std::string(root.Value("zoneName")),
                                  *date,
                                  std::string(root.Value("begDateTime")),
                                  std::string(root.Value("endDateTime"))};
    }
    // Moved out last, because view and root refer to read.document until here. The day summary
    // holds strings of its own and outlives the document.
    findings.document = std::move(read.document);
    return findings;
}

ScheduleChecker::FileFindings ScheduleChecker::ExamineFile(const std::string& path,
                                                           const std::stop_token& stop) const
{
    FileFindings stopped;
    stopped.stopped = true;
    std::string buffer = TakeRecycledBuffer();
    std::string reason;
    switch (ReadAtMost(path, m_fileSystem, kLargestScheduleBytes, buffer, &reason, stop)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Stopped: return stopped;
    case ReadOutcome::CannotOpen:
    case ReadOutcome::CannotRead: {
        FileFindings findings;
        findings.report.Add(path, 0, ScheduleRule::Reading,
                            reason.empty() ? "cannot be read" : "cannot be read: " + reason);
        return findings;
    }
    case ReadOutcome::TooLarge: {
        FileFindings findings;
        findings.report.Add(path, 0, ScheduleRule::Reading,
                            "is larger than any schedule this program writes (" +
                                std::to_string(kLargestScheduleBytes) + " bytes); it is not read");
        return findings;
    }
    }
    // Each step of a large file takes a while: a stop is looked at between them.
    if (stop.stop_requested())
        return stopped;
    // The companion is checked while the buffer still holds the bytes, since ExamineDocument takes
    // them over. Its problem goes to a report of its own, to which the document's problems are
    // appended, so that it comes first.
    ScheduleCheckReport companion;
    CheckCompanion(path, buffer, companion);
    if (stop.stop_requested())
        return stopped;
    FileFindings findings = ExamineDocument(path, std::move(buffer));
    if (stop.stop_requested())
        return stopped;
    companion.Append(std::move(findings.report));
    findings.report = std::move(companion);
    return findings;
}

// Changes the days, the ad lengths and their index without a lock, so it must not run on the
// worker threads. It takes only findings of files examined to their end.
std::optional<ScheduleDocument> ScheduleChecker::Take(const std::string& path, FileFindings&& findings,
                                                      ScheduleCheckReport& report)
{
    report.Append(std::move(findings.report));
    if (findings.day)
        m_days.push_back(std::move(*findings.day));
    for (AdLengths& file : findings.adLengths) {
        auto at = m_adIndex.find(file.ad);
        if (at == m_adIndex.end()) {
            if (m_adLengths.size() >= kMostAdsTracked)
                continue;
            // The size before the push is the position the new ad will have. The index copies the
            // name first, and only then is the name moved into m_adLengths; the other way round
            // the index would get a moved-from string.
            at = m_adIndex.emplace(file.ad, m_adLengths.size()).first;
            m_adLengths.push_back({std::move(file.ad), {}});
        }
        std::vector<LengthSeen>& lengths = m_adLengths[at->second].lengths;
        for (LengthSeen& length : file.lengths) {
            // Set before the merge, because AddLength keeps the path only when the length is new
            // to the ad over all files so far.
            length.path = path;
            AddLength(lengths, std::move(length));
        }
    }
    return std::move(findings.document);
}

std::optional<ScheduleDocument> ScheduleChecker::CheckDocument(const std::string& path,
                                                               std::string_view bytes,
                                                               ScheduleCheckReport& report)
{
    return Take(path, ExamineDocument(path, std::string(bytes)), report);
}

std::optional<ScheduleDocument> ScheduleChecker::CheckFile(const std::string& path,
                                                           ScheduleCheckReport& report)
{
    // A default-made stop token never has a stop requested, so these findings are never cut short.
    return Take(path, ExamineFile(path, {}), report);
}

void ScheduleChecker::CheckFiles(std::span<const std::string> paths, ScheduleCheckReport& report,
                                 const EachDocument& eachDocument)
{
    class NoStop final : public ProgressObserver {
        void ShowProgress(double) override {}
    } noStop;
    CheckFiles(paths, report, eachDocument, noStop);
}

std::size_t ScheduleChecker::CheckFiles(std::span<const std::string> paths, ScheduleCheckReport& report,
                                        const EachDocument& eachDocument, ProgressObserver& progress)
{
    // How often the waiting thread asks about a stop while the files in hand are examined.
    constexpr std::chrono::milliseconds kStopPoll{20};
    // Two threads read, hash and check files while this one hands the documents on in order. A
    // file's findings hold its day until eachDocument is done with it, and at most two files are
    // in hand, so at most two days are in memory.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1U, 2U);
    // Declared before the queue and so destroyed after it: the lambda the workers run refers to
    // it. The clamp above also turns the 0 that hardware_concurrency gives for an unknown count
    // into 1.
    std::stop_source stop;
    BoundedWorkQueue<std::size_t, FileFindings> queue(
        workers, BoundedWorkQueue<std::size_t, FileFindings>::AtDestruction::Drop,
        [&](std::size_t& number) {
            // ExamineFile only reads the checker's members, so several may run at once. The paths
            // and the spot budget must stay as they are until the queue is done.
            return std::optional<FileFindings>(ExamineFile(paths[number], stop.get_token()));
        },
        workers);
    bool stopped = false;
    // Acts once: after the first stop, progress is not asked again. The stop token cuts short the
    // files being examined, and stopped makes handOn drop whatever still arrives.
    const auto askStop = [&] {
        if (!stopped && progress.StopRequested()) {
            stopped = true;
            stop.request_stop();
            queue.Stop();
        }
    };
    std::size_t handedOn = 0;
    const auto handOn = [&](FileFindings& found) {
        // Nothing of a file after the stop: its findings may be those of a file read in part.
        if (stopped || found.stopped)
            return;
        // The counter, not the result, says which file this is, so results must arrive in the
        // order the numbers were pushed: the third one handed on belongs to paths[2].
        const std::string& path = paths[handedOn++];
        const std::optional<std::int64_t> spotBudget = found.spotBudget;
        const std::optional<ScheduleDocument> document = Take(path, std::move(found), report);
        // A file that could not be read gives no document, but its problems are in the report and
        // it counts as handed on.
        if (document && eachDocument)
            eachDocument(path, *document, spotBudget);
        askStop();
    };
    for (std::size_t number = 0; number < paths.size(); ++number) {
        askStop();
        if (stopped || !queue.Push(number, handOn, kStopPoll, askStop))
            break;
    }
    // Runs after a stop too; handOn then ignores what comes out.
    queue.Drain(handOn, kStopPoll, askStop);
    return handedOn;
}

void ScheduleChecker::CheckCompanion(const std::string& path, std::string_view bytes,
                                     ScheduleCheckReport& report) const
{
    const std::string companionPath = Md5CompanionPath(path);
    // One byte more than a digest tells a companion that holds more from one that holds just it.
    std::string companion;
    if (const ReadOutcome read = ReadAtMost(companionPath, m_fileSystem, kDigestLength, companion);
        read == ReadOutcome::CannotOpen || read == ReadOutcome::CannotRead) {
        report.Add(path, 0, ScheduleRule::Companion, "has no MD5 companion " + companionPath);
        return;
    }
    if (!IsLowerHexDigest(companion)) {
        report.Add(path, 0, ScheduleRule::Companion,
                   "the MD5 companion " + companionPath +
                       " does not hold just 32 lower-case hexadecimal digits");
        return;
    }
    // Hashing goes over the whole file, so it waits until the companion is known to hold something
    // to compare with.
    const std::string digest = TCMD5().HashData(bytes.data(), bytes.size());
    if (companion != digest) {
        report.Add(path, 0, ScheduleRule::Companion,
                   "the MD5 companion " + companionPath + " holds " + companion + ", but the file's MD5 is " +
                       digest);
    }
}

void ScheduleChecker::CheckDays(ScheduleCheckReport& report) const
{
    // The map orders the zones by name, so these problems come zone by zone, not in the order of
    // the files.
    std::map<std::string, std::vector<const DaySummary*>> zones;
    for (const DaySummary& day : m_days)
        zones[day.zone].push_back(&day);
    for (auto& [zone, days] : zones) {
        // Stable, so that of two files for one date the one checked later is named as the second.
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
            // Day 10 followed by day 14 is 4 apart, and the message names days 11 to 13.
            if (apart > 1) {
                report.Add(after.path, after.line, ScheduleRule::Contiguity,
                           "no schedule for zone " + zone + " from " + DateText(AddDays(before.date, 1)) +
                               " to " + DateText(AddDays(after.date, -1)) + ", the days between " +
                               before.path + " and this one");
                continue;
            }
            // The next day begins one second after this one ends, whichever instants the two
            // clock texts name on a day the clock is changed.
            const std::vector<Instant> ends = InstantsOfClockText(before.endText);
            const std::vector<Instant> begins = InstantsOfClockText(after.beginText);
            if (ends.empty() || begins.empty())
                continue;  // the document's own rules name the text
            // In an hour the clock repeats, a text names two instants, and the pair that fits best
            // counts. If the end may be 3600 or 7200 and the next day begins at 7201, the gaps are
            // 3600 and 0, so the days meet.
            std::optional<std::int64_t> nearest;
            for (const Instant end : ends) {
                for (const Instant begin : begins) {
                    const std::int64_t gap = begin - (end + 1);
                    if (!nearest || std::llabs(gap) < std::llabs(*nearest))
                        nearest = gap;
                }
            }
            // Both lists hold something here, so nearest is set. Above zero seconds are missing
            // between the days; below zero they share some.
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

void ScheduleChecker::CheckAdLengths(ScheduleCheckReport& report) const
{
    std::size_t found = 0;
    const LengthSeen* firstNotShown = nullptr;
    for (const AdLengths& ad : m_adLengths) {
        if (ad.lengths.size() < 2)
            continue;
        // max_element gives the first of equals: with 30 s in 5 spots and then 15 s in 5 spots,
        // the 30 s is taken for the ad's length.
        const auto most =
            std::max_element(ad.lengths.begin(), ad.lengths.end(),
                             [](const LengthSeen& a, const LengthSeen& b) { return a.spots < b.spots; });
        for (const LengthSeen& odd : ad.lengths) {
            if (&odd == &*most)
                continue;
            // The count runs over all ads, so the limit holds for the whole call and not for each
            // ad.
            if (++found > kFindingsPerRule) {
                if (!firstNotShown)
                    firstNotShown = &odd;
                continue;
            }
            report.Add(odd.path, odd.line, ScheduleRule::AdLength,
                       "the spot '" + ad.ad + "' lasts " + std::to_string(odd.seconds) + " s (" +
                           std::to_string(odd.spots) + (odd.spots == 1 ? " spot" : " spots") +
                           " of the ad from here on), but " + std::to_string(most->seconds) + " s in " +
                           std::to_string(most->spots) + (most->spots == 1 ? " spot" : " spots") +
                           ": an ad has one length");
        }
    }
    // One closing line stands for the rest, with no line number, under the file of the first one
    // left out.
    if (firstNotShown) {
        report.Add(firstNotShown->path, 0, ScheduleRule::AdLength,
                   std::to_string(found - kFindingsPerRule) + " more like these");
    }
}

}  // namespace quorlin
