#include "airtime/RunPreview.h"

#include "common/LeadingInteger.h"
#include "schedule/ScheduleDocumentReader.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleSettings.h"
#include "schedule/ScheduleValueText.h"

#include <mutex>
#include <set>

namespace quorlin {
namespace {

// Takes the documents of a run as they are committed. The run may write on a second thread, so
// everything shared is behind the mutex.
class PreviewSink {
public:
    PreviewSink(RunPreviewResult& result, std::int64_t budget) : m_result(result), m_budget(budget) {}

    std::string NameDay()
    {
        const std::lock_guard lock(m_mutex);
        std::string name = "preview-day-" + std::to_string(m_schedules.size() + 1) + ".sch";
        m_schedules.insert(name);
        return name;
    }

    void Committed(const std::string& target, const std::string& bytes)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_schedules.contains(target))
            return;  // a companion
        ScheduleReadResult read = ScheduleDocumentReader::Read(bytes);
        if (!read.ok)
            return;  // cannot happen to what the writer wrote; the tests compare both paths
        m_result.airtime.AddDay(read.document, m_budget);
        ++m_result.days;
        const auto date = ParseBroadcastDate(read.document.root.Value("broadcastDate"));
        if (!m_result.firstDay ||
            (date && m_firstDate && DaysFromCivil(*date) < DaysFromCivil(*m_firstDate))) {
            m_result.firstDay = std::move(read.document);
            m_firstDate = date;
        }
    }

private:
    std::mutex m_mutex;
    RunPreviewResult& m_result;
    std::int64_t m_budget;
    std::set<std::string> m_schedules;
    std::optional<CalendarDate> m_firstDate;
};

class MemoryOutput final : public OutputFile {
public:
    MemoryOutput(PreviewSink& sink, std::string target) : m_sink(sink), m_target(std::move(target)) {}
    bool Write(std::string_view bytes) override
    {
        m_bytes.append(bytes);
        return true;
    }
    bool Seal() override { return true; }
    bool RemoveTarget() override { return true; }
    bool Commit() override
    {
        m_sink.Committed(m_target, m_bytes);
        m_bytes.clear();
        return true;
    }

private:
    PreviewSink& m_sink;
    std::string m_target;
    std::string m_bytes;
};

// Files that go nowhere but into the preview.
class PreviewFileSystem final : public FileSystem {
public:
    explicit PreviewFileSystem(PreviewSink& sink) : m_sink(sink) {}
    bool IsFolder(const std::string&) override { return true; }
    std::unique_ptr<InputFile> OpenInput(const std::string&, OpenMode) override { return nullptr; }
    std::unique_ptr<OutputFile> CreateOutput(const std::string& target) override
    {
        return std::make_unique<MemoryOutput>(m_sink, target);
    }
    std::optional<std::vector<std::string>> ListFolder(const std::string&) override
    {
        return std::vector<std::string>{};
    }

private:
    PreviewSink& m_sink;
};

// The window's part in the run: messages pass on, the success message and the window's fields
// stay out of it.
class PreviewHost final : public GenerationHost {
public:
    PreviewHost(MessageSink& messages, ProgressObserver* progress, PreviewSink& sink,
                RunPreviewResult& result)
        : m_messages(messages), m_progress(progress), m_sink(sink), m_result(result)
    {}
    void ShowMessage(const std::string& text) override
    {
        if (!m_result.stopped)
            m_messages.ShowMessage(text);
    }
    void ShowCompleted(const std::string&) override { m_completed = true; }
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
    std::string ShowDay(Instant) override { return m_sink.NameDay(); }
    bool Completed() const { return m_completed; }

private:
    MessageSink& m_messages;
    ProgressObserver* m_progress;
    PreviewSink& m_sink;
    RunPreviewResult& m_result;
    bool m_completed = false;
};

RunPreviewResult RunPreview(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver* progress)
{
    RunPreviewResult result;
    result.spotBudget = LeadingInteger(request.spotBudgetText);
    PreviewSink sink(result, result.spotBudget);
    PreviewFileSystem fileSystem(sink);
    PreviewHost host(messages, progress, sink, result);

    GenerationRequest run = request;
    run.firstPath = sink.NameDay();
    ScheduleSettings scratch;  // the run stores what it accepts; a preview keeps nothing
    GenerateSchedules(run, scratch, host, fileSystem);
    result.accepted = host.Completed();
    if (result.accepted)
        result.unplayed = FindUnplayedAds(request, result.airtime);
    for (const AdEntry& ad : request.ads)
        result.airtime.DeclareAd(ad.FileName);
    return result;
}

}  // namespace

RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages)
{
    return RunPreview(request, messages, nullptr);
}

RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver& progress)
{
    return RunPreview(request, messages, &progress);
}

}  // namespace quorlin
