// The schedule writer with any ad names, periods and budgets, and any durations an ad can have:
// the document is always well-formed XML (checked by libxml2), holds one Window and one Avail per
// avail time, and passes every check of the schedule checker as long as the run is one that
// Generate takes (a budget no longer than the period).
#include "common/ByteSink.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "MemoryFileSystem.h"
#include "schedulecheck/ScheduleChecker.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

void IgnoreXmlError(void*, const char*, ...) {}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Europe/Berlin", 1);  // days that hold a change of summer time are reachable
    tzset();
    xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorlin;
    FuzzedDataProvider input(data, size);
    std::vector<AdEntry> ads(input.ConsumeIntegralInRange(0, 8));
    for (AdEntry& ad : ads) {
        ad.FileName = input.ConsumeRandomLengthString(40);
        // The catalogue refuses a duration of zero or less.
        ad.Duration = input.ConsumeIntegralInRange<std::int32_t>(1, std::numeric_limits<std::int32_t>::max());
    }
    ScheduleDocumentParams params;
    params.zoneId = "0295";
    params.networkName = "VORN";
    params.zoneSuffix = input.ConsumeBool() ? "Z" : "+01:00";
    params.period = input.ConsumeIntegralInRange(10, 86400);
    params.spotBudget = input.ConsumeIntegral<std::int32_t>();
    // A budget past the period writes spots that run into the next avail, which the checker finds.
    const bool overlapping = params.spotBudget > params.period;
    if (input.ConsumeBool())
        params.startIndex = input.ConsumeIntegralInRange<std::size_t>(0, 9);
    params.ads = ads;
    // Some day of 2018 at some hour, lasting up to 30 avails.
    params.dayStart = 1514764800 + input.ConsumeIntegralInRange(0, 365 * 24) * 3600;
    const int avails = input.ConsumeIntegralInRange(0, 30);
    params.dayEnd = params.dayStart + static_cast<Instant>(avails) * params.period -
        (avails > 0 ? input.ConsumeIntegralInRange(0, params.period - 1) : 0);
    // The clock's own offset, which changes within the days that hold a change: the checker takes
    // it as it takes one suffix.
    params.suffixFollowsClock = input.ConsumeBool();

    std::string document;
    StringSink sink(document);
    if (!WriteScheduleDocument(sink, params))
        std::abort();
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "schedule.sch",
                                     nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!parsed)
        std::abort();  // not well-formed
    xmlFreeDoc(parsed);
    if (Count(document, "<Window ") != static_cast<std::size_t>(avails) ||
        Count(document, "<Avail ") != static_cast<std::size_t>(avails))
        std::abort();
    if (!document.ends_with("</Schedule>"))
        std::abort();

    // The only things the checker may find are a spot without a file name, which the writer takes
    // but no media file has, spots past the next avail's start when the budget allows them, and
    // one name of two lengths (two files of one name in different folders, or names that read
    // back alike, U+FFFD in the place of what a schedule cannot carry).
    fuzz::MemoryFileSystem disk;  // the document is checked from memory: nothing is read
    ScheduleChecker checker(disk);
    ScheduleCheckReport report;
    if (!checker.CheckDocument("", document, report))
        std::abort();
    checker.CheckAdLengths(report);
    const bool nameless =
        std::any_of(ads.begin(), ads.end(), [](const AdEntry& ad) { return ad.FileName.empty(); });
    const bool twoLengths = std::any_of(ads.begin(), ads.end(), [&](const AdEntry& ad) {
        return std::any_of(ads.begin(), ads.end(), [&](const AdEntry& other) {
            return XmlAttributeValueAsRead(other.FileName) == XmlAttributeValueAsRead(ad.FileName) &&
                other.Duration != ad.Duration;
        });
    });
    for (const ScheduleProblem& problem : report.Problems()) {
        const bool expected = (nameless && problem.rule == ScheduleRule::Attributes) ||
            (overlapping && problem.rule == ScheduleRule::Times) ||
            (twoLengths && problem.rule == ScheduleRule::AdLength);
        if (!expected) {
            std::fprintf(stderr, "%s\n", problem.Text().c_str());
            std::abort();
        }
    }
    return 0;
}
