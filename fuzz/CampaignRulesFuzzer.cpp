// media.rules of any content. Reading is lossless and never fails but with a line number inside
// the file; rules read are written back as fields that read the same; changing one ad's rules
// leaves every other ad's as it was; and a day written with the rules breaks none of them.
#include "campaign/AdRulesText.h"
#include "campaign/CampaignRulesFile.h"
#include "common/ByteSink.h"
#include "common/Utf8.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedulecheck/CampaignRulesCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// A name a schedule carries as it is: one with a character XML cannot hold comes back changed,
// and could then meet another ad's rules.
bool CarriedAsItIs(std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        if (!quorlin::IsXmlChar(quorlin::DecodeUtf8(name, i)))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorlin;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CampaignRulesFile file(bytes);
    if (file.Bytes() != bytes)
        std::abort();
    const auto lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    if (file.Error()) {
        if (file.Error()->line < 1 || file.Error()->line > lines || file.Error()->what.empty() ||
            !file.Rules().Empty())
            std::abort();
        return 0;
    }

    std::vector<AdEntry> ads;
    for (const auto& [ad, entry] : file.Rules().Entries()) {
        if (entry.line < 1 || entry.line > lines)
            std::abort();
        AdRules again;
        if (!ParseAdRulesFields(FormatAdRulesFields(entry.rules), again).empty() || !(again == entry.rules))
            std::abort();
        if (ads.size() < 6 && CarriedAsItIs(ad))
            ads.push_back({ad, 10 + static_cast<std::int32_t>(ads.size()) * 7});
    }
    if (ads.empty())
        return 0;

    // One ad's rules changed: it has them, the others keep theirs.
    const CampaignRules before = file.Rules();
    AdRules changed;
    changed.max = 3;
    changed.group = "fuzz";
    if (file.SetAdRules(ads.front().FileName, changed)) {
        const CampaignRulesFile reread(file.Bytes());
        if (reread.Error() || !(reread.Rules().Find(ads.front().FileName)->rules == changed))
            std::abort();
        for (const auto& [ad, entry] : before.Entries()) {
            if (ad != ads.front().FileName && !(reread.Rules().Find(ad)->rules == entry.rules))
                std::abort();
        }
    }

    // A day of the spring change with half-hourly avails, written with the rules as read.
    ads.push_back({"free.ts", 15});
    ScheduleDocumentParams params;
    params.zoneId = "0295";
    params.networkName = "VORN";
    params.zoneSuffix = "+01:00";
    params.dayStart = ToInstant({2026, 3, 28}, {6, 0, 0});
    params.dayEnd = ToInstant({2026, 3, 29}, {6, 0, 0}) - 1;
    params.period = 1800;
    params.spotBudget = 60;
    params.ads = ads;
    const AdListRules listRules(before);
    params.rules = &listRules;
    std::string document;
    StringSink sink(document);
    if (!WriteScheduleDocument(sink, params))
        std::abort();
    const ScheduleReadResult read = ScheduleDocumentReader::Read(document);
    if (!read.ok)
        std::abort();
    ScheduleCheckReport report;
    CheckCampaignRules("", read.document, before, report);
    // Every spot keeps its ad's rules; only an order may fall short of its plays, which the
    // checker names as a day's count that differs from the order.
    for (const ScheduleProblem& problem : report.Problems()) {
        if (problem.Text().find(", its order (") != std::string::npos)
            continue;
        std::fprintf(stderr, "%s\n", problem.Text().c_str());
        std::abort();
    }
    return 0;
}
