// The schedule reader and every check of a document, with any bytes: nothing may crash, hang or
// leak, whatever reads as a document gives an airtime whose totals add up, and what the scanner of
// the written form reads, libxml2 reads the same.
#include "airtime/Airtime.h"
#include "MemoryFileSystem.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedulecheck/ScheduleChecker.h"
#include "support/DocumentDifference.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Europe/Berlin", 1);  // clock texts that repeat or never show are reachable
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorlin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::MemoryFileSystem disk;  // the document is checked from memory: nothing is read
    ScheduleChecker checker(disk);
    ScheduleCheckReport report;
    const auto document = checker.CheckDocument("20180325-0295-VORN-1.sch", bytes, report);
    checker.CheckDays(report);
    checker.CheckAdLengths(report);
    if (!document)
        return 0;
    // A comment after the root leaves the written form and nothing else: libxml2 reads that.
    const ScheduleReadResult scanned = ScheduleDocumentReader::Read(bytes);
    if (scanned.inWrittenForm) {
        const ScheduleReadResult parsed = ScheduleDocumentReader::Read(std::string(bytes) + "<!-- -->");
        if (!parsed.ok || !test::DocumentDifference(scanned.document, parsed.document).empty())
            std::abort();
    }
    Airtime airtime;
    airtime.AddDay(*document, std::nullopt);
    AirtimeCount sum;
    for (const auto& [name, count] : airtime.AdTotals()) {
        sum.plays += count.plays;
        sum.seconds += count.seconds;
    }
    if (!(sum == airtime.Total()))
        std::abort();
    return 0;
}
