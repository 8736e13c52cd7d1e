#include "airtime/RunPreview.h"

#include "airtime/AirtimeCounter.h"
#include "common/LeadingInteger.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleSettings.h"

namespace quorlin {
namespace {

// The run's decisions go into the airtime; the first day, when it is wanted, is also written into
// memory as Generate would write it, for its picture.
class PreviewObserver final : public ScheduleObserver {
public:
    PreviewObserver(Airtime& airtime, bool keepFirstDay)
        : m_counter(airtime), m_keepFirstDay(keepFirstDay), m_sink(m_firstDay)
    {}

    void BeginDay(const ScheduleDocumentParams& params, const CalendarDate& broadcastDate) override
    {
        m_counter.BeginDay(params, broadcastDate);
    }
    void Avail(std::int64_t availNum, Instant start, const LocalDateTime& local,
               std::span<const std::size_t> rows) override
    {
        m_counter.Avail(availNum, start, local, rows);
    }
    void EndDay() override { m_counter.EndDay(); }
    ByteSink* DocumentOfDay(std::int64_t number) override
    {
        return m_keepFirstDay && number == 1 ? &m_sink : nullptr;
    }

    const std::string& FirstDay() const { return m_firstDay; }

private:
    AirtimeCounter m_counter;
    bool m_keepFirstDay;
    std::string m_firstDay;
    StringSink m_sink;
};

// The window's part in the run: messages pass on, the window's fields stay out of it.
class PreviewHost final : public GenerationHost {
public:
    PreviewHost(MessageSink& messages, ProgressObserver* progress, RunPreviewResult& result)
        : m_messages(messages), m_progress(progress), m_result(result)
    {}
    void ShowMessage(const std::string& text) override
    {
        if (!m_result.stopped)
            m_messages.ShowMessage(text);
    }
    void ShowProgress(double fraction) override
    {
        if (m_progress)
            m_progress->ShowProgress(fraction);
    }
    bool StopRequested() override
    {
        if (m_progress && m_progress->StopRequested())
            m_result.stopped = true;
        return m_result.stopped;
    }
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        if (!m_result.stopped)
            m_messages.ShowCaptionedMessage(caption, text, icon);
    }
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override
    {
        m_messages.ShowDetailedMessage(caption, text, icon, details);
    }
    void FocusField(int control) override { m_result.refusedField = control; }
    void BeginWait() override {}
    void EndWait() override {}
    std::string ShowDay(Instant) override { return {}; }

private:
    MessageSink& m_messages;
    ProgressObserver* m_progress;
    RunPreviewResult& m_result;
};

RunPreviewResult RunPreview(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver* progress, PreviewDay day)
{
    RunPreviewResult result;
    result.spotBudget = LeadingInteger(request.spotBudgetText);
    PreviewObserver observer(result.airtime, day == PreviewDay::First);
    PreviewHost host(messages, progress, result);
    ScheduleSettings scratch;  // the run stores what it accepts; a preview keeps nothing
    result.accepted = PlanSchedules(request, scratch, host, observer);
    if (result.accepted) {
        result.days = static_cast<std::int64_t>(result.airtime.Days().size());
        if (!observer.FirstDay().empty()) {
            ScheduleReadResult read = ScheduleDocumentReader::Read(observer.FirstDay());
            if (read.ok)  // cannot fail on what the writer wrote; the tests compare both paths
                result.firstDay = std::move(read.document);
        }
        result.unplayed = FindUnplayedAds(request, result.airtime);
    }
    // Under the name the documents hold, which is the name a report of them shows.
    for (const AdEntry& ad : request.ads)
        result.airtime.DeclareAd(XmlAttributeValueAsRead(ad.FileName));
    return result;
}

}  // namespace

RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages, PreviewDay day)
{
    return RunPreview(request, messages, nullptr, day);
}

RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver& progress, PreviewDay day)
{
    return RunPreview(request, messages, &progress, day);
}

}  // namespace quorlin
