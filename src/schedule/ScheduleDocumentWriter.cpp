#include "schedule/ScheduleDocumentWriter.h"

#include "common/Utf8.h"
#include "plan/DayPlanner.h"
#include "schedule/ScheduleValueText.h"
#include "schedule/TimeFormat.h"
#include "schedule/TimeZoneTable.h"

#include <algorithm>
#include <charconv>

namespace quorlin {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 20;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
constexpr std::string_view kScheduleNamespaces = " schemaVersion=\"http://www.w3.org/2001/XMLSchema\""
                                                 " xmlns=\"http://www.scte.org/schemas/118-3/201X\">\r\n";
constexpr std::string_view kClosing = " </Program>\r\n</Schedule>";

// The rest of a Spot line after its head: both numbers count up from 1, so neither has a sign or
// padding. Put together on the stack and appended at once, as this runs for every spot.
void AppendSpotTail(std::string& out, std::int64_t position, std::int64_t trafficId)
{
    constexpr std::string_view kBetween = "\" trafficId=\"";
    constexpr std::string_view kEnd = "\" eventType=\"LOI\"/>\r\n";
    constexpr std::size_t kDigits = 20;  // the longest 64-bit number, sign included
    char text[2 * kDigits + kBetween.size() + kEnd.size()];
    char* end = std::to_chars(text, text + kDigits, position).ptr;
    end = std::copy(kBetween.begin(), kBetween.end(), end);
    end = std::to_chars(end, end + kDigits, trafficId).ptr;
    end = std::copy(kEnd.begin(), kEnd.end(), end);
    out.append(text, end);
}

// The adId of a Spot: the ad's length in seconds, as "30sec".
void AppendAdId(std::string& out, std::int32_t duration)
{
    out += std::to_string(duration);
    out += "sec";
}

// The one reading of a name for both functions below: each character that XML can carry as it is
// goes to `plain` as its bytes; a TAB, CR or LF goes to `whitespace`, which an attribute must carry
// as a character reference; anything else is U+FFFD.
template<typename Plain, typename Whitespace>
void ForEachAttributeCharacter(std::string_view text, Plain plain, Whitespace whitespace)
{
    std::string replacement;
    AppendUtf8(replacement, kReplacementCharacter);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80) {
            plain(text.substr(i++, 1));
            continue;
        }
        const std::size_t start = i;
        const char32_t codePoint = DecodeUtf8(text, i);
        if (codePoint == '\t' || codePoint == '\n' || codePoint == '\r')
            whitespace(static_cast<char>(codePoint));
        else if (codePoint == kInvalidCodePoint || !IsXmlChar(codePoint))
            plain(replacement);
        else
            plain(text.substr(start, i - start));
    }
}

}  // namespace

void AppendXmlAttributeValue(std::string& out, std::string_view text)
{
    ForEachAttributeCharacter(
        text,
        [&](std::string_view bytes) {
            if (bytes.size() != 1) {
                out.append(bytes);
                return;
            }
            switch (bytes.front()) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += bytes.front(); break;
            }
        },
        [&](char c) {
            out += "&#";
            out += std::to_string(static_cast<int>(c));
            out += ';';
        });
}

std::string XmlAttributeValueAsRead(std::string_view text)
{
    std::string read;
    ForEachAttributeCharacter(
        text, [&](std::string_view bytes) { read.append(bytes); }, [&](char c) { read += c; });
    return read;
}

std::int32_t AdIdSecondsAsRead(std::int32_t duration)
{
    std::string adId;
    AppendAdId(adId, duration);
    return ParseAdIdSeconds(adId).value_or(0);
}

bool ScheduleDocumentWriter::Flush()
{
    const bool written = m_buffer.empty() || m_sink->WritePiece(m_buffer);
    m_buffer.clear();
    return written;
}

bool ScheduleDocumentWriter::FlushIfFull()
{
    return m_buffer.size() < kFlushThreshold || Flush();
}

PlanInput PlanInputOf(const ScheduleDocumentParams& params)
{
    PlanInput input;
    input.ads = params.ads;
    input.rules = params.rules;
    input.startIndex = params.startIndex;
    input.period = params.period;
    input.spotBudget = params.spotBudget;
    return input;
}

bool ScheduleDocumentWriter::Write(ByteSink& sink, const ScheduleDocumentParams& params)
{
    const PlanInput input = PlanInputOf(params);
    DayPlanner planner(input);
    DayPlan plan;
    planner.Plan({params.dayStart, params.dayEnd}, plan);
    return Write(sink, params, plan);
}

bool ScheduleDocumentWriter::Write(ByteSink& sink, const ScheduleDocumentParams& p, const DayPlan& plan)
{
    m_sink = &sink;
    m_buffer.clear();
    // A sink that takes the buffers it is handed gives back emptied ones; reserving here spares
    // the growth (and the fresh pages) of every new one.
    m_buffer.reserve(kFlushThreshold + kFlushThreshold / 16);

    LocalTimeCache& clock = m_clock;
    if (m_observer)
        m_observer->Day(p, plan);
    m_suffix.clear();
    m_followClock = p.suffixFollowsClock;
    if (m_followClock) {
        m_suffixOffset = 0;
        m_suffix = OffsetSuffix(0);
    } else {
        AppendXmlAttributeValue(m_suffix, p.zoneSuffix);
    }
    std::string begin;
    const LocalDateTime beginLocal = clock.Convert(p.dayStart);
    AppendIsoDateTime(begin, beginLocal, SuffixAt(p.dayStart, beginLocal));

    m_buffer += kDeclaration;
    m_buffer += "<Schedule level=\"0\" revision=\"1\" zoneName=\"";
    AppendXmlAttributeValue(m_buffer, p.zoneId);
    m_buffer += "\" networkName=\"";
    AppendXmlAttributeValue(m_buffer, p.networkName);
    m_buffer += "\" broadcastDate=\"";
    AppendBroadcastDate(m_buffer, plan.broadcastDate);
    m_buffer += "\" begDateTime=\"";
    m_buffer += begin;
    m_buffer += "\" endDateTime=\"";
    const LocalDateTime endLocal = clock.Convert(p.dayEnd);
    AppendIsoDateTime(m_buffer, endLocal, SuffixAt(p.dayEnd, endLocal));
    m_buffer += '"';
    m_buffer += kScheduleNamespaces;
    m_buffer += " <Program availCount=\"255\" uniqueProgramId=\"1\" programStart=\"";
    m_buffer += begin;
    m_buffer += "\">\r\n";

    // Per-document constants: the window length and each ad's Spot text up to its position.
    m_windowMiddle = "\" windowDuration=\"";
    AppendDuration(m_windowMiddle, 3 * static_cast<std::int64_t>(p.period));
    m_windowMiddle += "\">\r\n\t\t<Avail availNum=\"";
    m_spotHeads.clear();
    m_spotHeads.reserve(p.ads.size());
    for (const AdEntry& ad : p.ads) {
        std::string head = "\t\t\t<Spot schedSource=\"Local\" adId=\"";
        AppendAdId(head, ad.Duration);
        head += "\" spotId=\"";
        AppendXmlAttributeValue(head, ad.FileName);
        head += "\" length=\"";
        AppendDuration(head, ad.Duration);
        head += "\" positionInAvail=\"";
        m_spotHeads.push_back(std::move(head));
    }

    std::int64_t trafficId = 1;
    if (p.dayStart < p.dayEnd) {
        m_previousAvailStart.clear();
        const Instant before = p.dayStart - p.period;
        const LocalDateTime beforeLocal = clock.Convert(before);
        AppendIsoDateTime(m_previousAvailStart, beforeLocal, SuffixAt(before, beforeLocal));
    }
    for (const PlannedAvail& avail : plan.avails) {
        if (!WriteAvailWindow(plan, avail, trafficId) || !FlushIfFull())
            return false;
    }
    m_buffer += kClosing;
    return Flush();
}

const std::string& ScheduleDocumentWriter::SuffixAt(Instant instant, const LocalDateTime& local)
{
    if (m_followClock) {
        // The offset changes twice a year at most: its text is made again only then.
        if (const std::int64_t offset = LocalSeconds(local) - instant; offset != m_suffixOffset) {
            m_suffixOffset = offset;
            m_suffix = OffsetSuffix(static_cast<std::int32_t>(offset));
        }
    }
    return m_suffix;
}

bool ScheduleDocumentWriter::WriteAvailWindow(const DayPlan& plan, const PlannedAvail& avail,
                                              std::int64_t& trafficId)
{
    m_currentAvailStart.clear();
    AppendIsoDateTime(m_currentAvailStart, avail.local, SuffixAt(avail.start, avail.local));

    m_buffer += "\t<Window windowStart=\"";
    m_buffer += m_previousAvailStart;
    m_buffer += m_windowMiddle;
    AppendPadded(m_buffer, avail.number, 0);
    m_buffer += "\" availInWindow=\"1\" availStart=\"";
    m_buffer += m_currentAvailStart;
    m_buffer += "\">\r\n";

    std::int64_t position = 1;
    for (const std::size_t k : plan.Rows(avail)) {
        m_buffer += m_spotHeads[k];
        AppendSpotTail(m_buffer, position++, trafficId++);
        if (!FlushIfFull())  // a long list can make one avail larger than the buffer
            return false;
    }
    m_buffer += "\t\t</Avail>\r\n\t</Window>\r\n";
    m_previousAvailStart.swap(m_currentAvailStart);
    return true;
}

bool WriteScheduleDocument(ByteSink& sink, const ScheduleDocumentParams& params)
{
    return ScheduleDocumentWriter().Write(sink, params);
}

}  // namespace quorlin
