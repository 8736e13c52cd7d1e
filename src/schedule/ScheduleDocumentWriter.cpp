#include "schedule/ScheduleDocumentWriter.h"

#include "common/Utf8.h"
#include "schedule/TimeFormat.h"

namespace quorlin {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 20;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
constexpr std::string_view kScheduleNamespaces = " schemaVersion=\"http://www.w3.org/2001/XMLSchema\""
                                                 " xmlns=\"http://www.scte.org/schemas/118-3/201X\">\r\n";
constexpr std::string_view kClosing = " </Program>\r\n</Schedule>";

}  // namespace

void AppendXmlAttributeValue(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80) {
            ++i;
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
            }
            continue;
        }
        const std::size_t start = i;
        const char32_t codePoint = DecodeUtf8(text, i);
        if (codePoint == '\t')
            out += "&#9;";
        else if (codePoint == '\n')
            out += "&#10;";
        else if (codePoint == '\r')
            out += "&#13;";
        else if (codePoint == kInvalidCodePoint || !IsXmlChar(codePoint))
            AppendUtf8(out, kReplacementCharacter);
        else
            out.append(text.substr(start, i - start));
    }
}

ScheduleDocumentWriter::ScheduleDocumentWriter(ByteSink& sink, const ScheduleDocumentParams& params)
    : m_sink(sink), m_params(params)
{}

bool ScheduleDocumentWriter::Flush()
{
    const bool ok = m_buffer.empty() || m_sink.Write(m_buffer);
    m_buffer.clear();
    return ok;
}

bool ScheduleDocumentWriter::FlushIfFull()
{
    return m_buffer.size() < kFlushThreshold || Flush();
}

bool ScheduleDocumentWriter::WriteScheduleDocument()
{
    const ScheduleDocumentParams& p = m_params;

    std::string begin;
    AppendIsoDateTime(begin, m_clock.Convert(p.dayStart), "");
    AppendXmlAttributeValue(begin, p.zoneSuffix);

    m_buffer += kDeclaration;
    m_buffer += "<Schedule level=\"0\" revision=\"1\" zoneName=\"";
    AppendXmlAttributeValue(m_buffer, p.zoneId);
    m_buffer += "\" networkName=\"";
    AppendXmlAttributeValue(m_buffer, p.networkName);
    m_buffer += "\" broadcastDate=\"";
    AppendBroadcastDate(m_buffer, m_clock.Convert(p.dayStart).date);
    m_buffer += "\" begDateTime=\"";
    m_buffer += begin;
    m_buffer += "\" endDateTime=\"";
    AppendIsoDateTime(m_buffer, m_clock.Convert(p.dayEnd), "");
    AppendXmlAttributeValue(m_buffer, p.zoneSuffix);
    m_buffer += '"';
    m_buffer += kScheduleNamespaces;
    m_buffer += " <Program availCount=\"255\" uniqueProgramId=\"1\" programStart=\"";
    m_buffer += begin;
    m_buffer += "\">\r\n";

    // Per-document constants: the window length and each ad's Spot text up to its position.
    AppendDuration(m_windowDuration, 3 * static_cast<std::int64_t>(p.period));
    m_spotHeads.reserve(p.ads.size());
    for (const AdEntry& ad : p.ads) {
        std::string head = "\t\t\t<Spot schedSource=\"Local\" adId=\"";
        head += std::to_string(ad.Duration);
        head += "sec\" spotId=\"";
        AppendXmlAttributeValue(head, ad.FileName);
        head += "\" length=\"";
        AppendDuration(head, ad.Duration);
        head += "\" positionInAvail=\"";
        m_spotHeads.push_back(std::move(head));
    }

    const std::size_t n = p.ads.size();
    std::size_t first = p.startIndex.value_or(0);
    if (first >= n)
        first = 0;
    std::int64_t availNum = 1;
    std::int64_t trafficId = 1;
    if (p.dayStart < p.dayEnd) {
        m_previousAvailStart.clear();
        AppendIsoDateTime(m_previousAvailStart, m_clock.Convert(p.dayStart - p.period), "");
        AppendXmlAttributeValue(m_previousAvailStart, p.zoneSuffix);
    }
    // A period below one second would never reach the end of the day.
    for (Instant t = p.dayStart; p.period > 0 && t < p.dayEnd; t += p.period) {
        if (!WriteAvailWindow(availNum, t, first, trafficId) || !FlushIfFull())
            return false;
        ++availNum;
        if (++first >= n)
            first = 0;
    }
    m_buffer += kClosing;
    return Flush();
}

bool ScheduleDocumentWriter::WriteAvailWindow(std::int64_t availNum, Instant availStart, std::size_t first,
                                              std::int64_t& trafficId)
{
    const ScheduleDocumentParams& p = m_params;
    m_currentAvailStart.clear();
    AppendIsoDateTime(m_currentAvailStart, m_clock.Convert(availStart), "");
    AppendXmlAttributeValue(m_currentAvailStart, p.zoneSuffix);

    m_buffer += "\t<Window windowStart=\"";
    m_buffer += m_previousAvailStart;
    m_buffer += "\" windowDuration=\"";
    m_buffer += m_windowDuration;
    m_buffer += "\">\r\n\t\t<Avail availNum=\"";
    AppendPadded(m_buffer, availNum, 0);
    m_buffer += "\" availInWindow=\"1\" availStart=\"";
    m_buffer += m_currentAvailStart;
    m_buffer += "\">\r\n";

    // Rows in list order, cyclically from the avail's first row; a row that no longer fits is
    // skipped. The avail ends when its budget is used up or after ten passes over the list.
    const std::size_t n = p.ads.size();
    const std::size_t limit = 10 * n;
    std::int64_t remaining = p.spotBudget;  // 64 bits: negative durations make it grow
    std::int64_t position = 1;
    std::size_t k = first;
    for (std::size_t tries = 0; tries < limit;) {
        const std::int32_t d = p.ads[k].Duration;
        if (d <= remaining) {
            m_buffer += m_spotHeads[k];
            AppendPadded(m_buffer, position++, 0);
            m_buffer += "\" trafficId=\"";
            AppendPadded(m_buffer, trafficId++, 0);
            m_buffer += "\" eventType=\"LOI\"/>\r\n";
            remaining -= d;
            if (remaining <= 0)
                break;
            if (!FlushIfFull())  // a long list can make one avail larger than the buffer
                return false;
        }
        ++tries;
        if (++k == n)
            k = 0;
    }
    m_buffer += "\t\t</Avail>\r\n\t</Window>\r\n";
    m_previousAvailStart.swap(m_currentAvailStart);
    return true;
}

bool WriteScheduleDocument(ByteSink& sink, const ScheduleDocumentParams& params)
{
    return ScheduleDocumentWriter(sink, params).WriteScheduleDocument();
}

}  // namespace quorlin
