#include "airtime/RunPreview.h"

#include "airtime/AirtimeCounter.h"
#include "common/LeadingInteger.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleSettings.h"

#include <future>
#include <optional>

namespace quorlin {
namespace {

// Writes the first day into memory as Generate would write it, for its picture; counts nothing.
class FirstDayWriter final : public ScheduleObserver {
public:
    void Day(const ScheduleDocumentParams&, const DayPlan&) override {}
    ByteSink* DocumentOfDay(std::int64_t number) override { return number == 1 ? &m_sink : nullptr; }

    std::string bytes;

private:
    StringSink m_sink{bytes};
};

// A run's host that says and asks nothing: the first day's run beside the whole run, whose own
// host tells whatever there is to tell.
class SilentHost final : public GenerationHost {
public:
    void ShowMessage(const std::string&) override {}
    void ShowCaptionedMessage(const std::string&, const std::string&, MessageIcon) override {}
    void ShowProgress(double) override {}
    void FocusField(int) override {}
    void BeginWait() override {}
    void EndWait() override {}
    void ShowDay(Instant, const std::string&) override {}
};

// The first day of the run as the document Generate would write for it, read back; none when the
// request is refused.
std::optional<ScheduleDocument> FirstDayDocument(GenerationRequest request)
{
    if (DayCount(request) == 0)
        return std::nullopt;
    request.lastDate = request.firstDate;
    FirstDayWriter writer;
    SilentHost host;
    ScheduleSettings scratch;
    if (!PlanSchedules(request, scratch, host, writer) || writer.bytes.empty())
        return std::nullopt;
    ScheduleReadResult read = ScheduleDocumentReader::Read(writer.bytes);
    if (!read.ok)  // cannot fail on what the writer wrote; the tests compare both paths
        return std::nullopt;
    return std::move(read.document);
}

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
    void ShowDay(Instant, const std::string&) override {}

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
    // The first day's document is written and read back on a second core while the whole run is
    // counted: reading a day at a short period into a document takes longer than counting a year.
    std::future<std::optional<ScheduleDocument>> firstDay;
    if (day == PreviewDay::First)
        firstDay = std::async(std::launch::async, FirstDayDocument, request);
    AirtimeCounter counter(result.airtime);
    PreviewHost host(messages, progress, result);
    ScheduleSettings scratch;  // the run stores what it accepts; a preview keeps nothing
    RunReceipt receipt;
    result.accepted = PlanSchedules(request, scratch, host, counter, &receipt);
    if (result.accepted) {
        result.days = static_cast<std::int64_t>(result.airtime.Days().size());
        result.unplayed = receipt.unplayed;
        result.notices = receipt.notices;
        result.receipt = receipt;
    }
    if (firstDay.valid()) {
        std::optional<ScheduleDocument> document = firstDay.get();
        if (result.accepted)
            result.firstDay = std::move(document);
    }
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
