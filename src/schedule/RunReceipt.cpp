/*
 * Puts the outcome of a run into words: ReceiptText lays out the whole receipt line by line, while
 * ShortfallsMessage picks out the shortfall notices through NoticesOf and joins them under a
 * heading.
 */
#include "schedule/RunReceipt.h"

#include <algorithm>

namespace quorlin {

std::vector<Notice> RunReceipt::NoticesOf(NoticeKind kind) const
{
    // Matches are copied in their order in the receipt.
    std::vector<Notice> found;
    for (const Notice& notice : notices) {
        if (notice.kind == kind)
            found.push_back(notice);
    }
    return found;
}

std::string ReceiptText(const RunReceipt& r)
{
    std::string text;
    const auto line = [&](const std::string& item) { text += item + "\n"; };
    if (!r.folder.empty())
        line("Written into: " + r.folder);
    line("Days: " + DateText(r.firstDate) + " to " + DateText(r.lastDate) + " (" + std::to_string(r.days) +
         (r.days == 1 ? " day)" : " days)"));
    // Left out together with the folder line, since a run that wrote nothing replaced nothing.
    if (!r.folder.empty())
        line("Schedules replaced: " + std::to_string(r.replaced));
    line("Zone ID: " + r.zoneId + ", period " + std::to_string(r.period) + " s, spot budget " +
         std::to_string(r.spotBudget) + " s, time-zone suffix " + r.suffix);
    // none_of also holds for an empty list, so a run without rules and one whose files were all
    // missing read the same.
    if (std::none_of(r.rulesFiles.begin(), r.rulesFiles.end(),
                     [](const AdListRules::Source& source) { return source.found; })) {
        line("Campaign rules: no campaign rules");
    } else {
        line("Campaign rules read:");
        for (const AdListRules::Source& source : r.rulesFiles) {
            if (source.found)
                line("  " + source.path);
        }
    }
    if (r.notices.empty()) {
        line("Notices: none");
    } else {
        line("Notices:");
        for (const Notice& notice : r.notices)
            line(notice.text);
    }
    // The Days line is added in every case, so there is a final newline to drop.
    text.pop_back();
    return text;
}

std::string ShortfallsMessage(const RunReceipt& receipt)
{
    const std::vector<Notice> shortfalls = receipt.NoticesOf(NoticeKind::Shortfall);
    if (shortfalls.empty())
        return {};
    // Three shortfalls give "3 orders did not get all their plays:".
    std::string text = shortfalls.size() == 1
        ? "An order did not get all its plays:"
        : std::to_string(shortfalls.size()) + " orders did not get all their plays:";
    // The newline goes before each notice, so the message ends without one.
    for (const Notice& notice : shortfalls)
        text += "\n" + notice.text;
    return text;
}

}  // namespace quorlin
