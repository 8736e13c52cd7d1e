#pragma once

#include "adlist/AdEntry.h"
#include "campaign/AdListRules.h"
#include "common/ByteSink.h"
#include "clock/LocalTime.h"
#include "plan/DayPlan.h"
#include "plan/PlanInput.h"
#include "schedule/ScheduleObserver.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

struct ScheduleDocumentParams {
    std::string_view zoneId;
    std::string_view networkName;
    std::string_view zoneSuffix;  // appended to every date-time; never shifts a time
    // Instead of zoneSuffix, each date-time carries the offset the local clock is at in its
    // instant (OffsetSuffix), so that the text and the suffix together name that instant.
    bool suffixFollowsClock = false;
    Instant dayStart = 0;
    Instant dayEnd = 0;  // avails start strictly before it
    std::int32_t period = 3600;  // seconds between avail starts, at least 1
    std::int32_t spotBudget = 0;  // seconds of spots one avail may hold
    std::span<const AdEntry> ads;
    std::optional<std::size_t> startIndex;  // the row the first avail starts with; none is 0
    const AdListRules* rules = nullptr;  // when each ad may play; null: in every avail
};

// What planning a document of these parameters alone takes: its ads, rules and layout.
PlanInput PlanInputOf(const ScheduleDocumentParams& params);

// Writes one broadcast day as an SCTE 118-3 schedule document: UTF-8 without byte-order mark,
// CR LF line ends, no line end after the closing tag. Every attribute value is escaped, so the
// document is well-formed XML whatever the names hold. The text goes to the sink in pieces of about
// 1 MiB (ByteSink::WritePiece); false as soon as the sink fails, and the document is then
// incomplete. One writer can write any number of documents one after another, reusing its buffer.
class ScheduleDocumentWriter {
public:
    // The observer, when there is one, is told each day as it is formatted.
    explicit ScheduleDocumentWriter(ScheduleObserver* observer = nullptr) : m_observer(observer) {}

    // The day of the parameters, planned here as a run plans it (DayPlanner).
    bool Write(ByteSink& sink, const ScheduleDocumentParams& params);
    // The day as it was planned; the plan's frame is the day's.
    bool Write(ByteSink& sink, const ScheduleDocumentParams& params, const DayPlan& plan);

private:
    bool WriteAvailWindow(const DayPlan& plan, const PlannedAvail& avail, std::int64_t& trafficId);
    // The suffix of the date-time of an instant that reads local: the document's one, or the
    // clock's offset then.
    const std::string& SuffixAt(Instant instant, const LocalDateTime& local);
    bool FlushIfFull();
    bool Flush();

    ScheduleObserver* m_observer;
    ByteSink* m_sink = nullptr;  // of the document being written
    std::string m_buffer;
    LocalTimeCache m_clock;
    // What is the same for every avail of a document, formatted once.
    std::string m_suffix;  // the zone suffix, escaped; following the clock, that of m_suffixOffset
    bool m_followClock = false;
    std::int64_t m_suffixOffset = 0;
    std::string m_windowMiddle;  // from after windowStart's value up to availNum's value
    std::vector<std::string> m_spotHeads;  // each ad's Spot line up to its positionInAvail value
    std::string m_previousAvailStart;  // the next window starts where this avail started
    std::string m_currentAvailStart;
};

bool WriteScheduleDocument(ByteSink& sink, const ScheduleDocumentParams& params);

// Appends text as the value of a double-quoted attribute. Only what would end the value or break
// the document is escaped: & < and " become entities, TAB, CR and LF character references (so
// attribute normalisation keeps them), and anything XML 1.0 cannot carry, malformed UTF-8
// included, becomes U+FFFD. ' and > are legal there and stay as they are, so every name that was
// well-formed unescaped keeps its exact bytes, which a peer comparing names relies on.
void AppendXmlAttributeValue(std::string& out, std::string_view text);

// The text that a reader of the document gets back from such a value: the text itself, with
// U+FFFD in the place of whatever AppendXmlAttributeValue had to replace.
std::string XmlAttributeValueAsRead(std::string_view text);

// The seconds that a reader of the document takes from the adId written for an ad of this length;
// 0 where it would read none.
std::int32_t AdIdSecondsAsRead(std::int32_t duration);

}  // namespace quorlin
