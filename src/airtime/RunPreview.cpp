/*
 * Drives PlanSchedules with an observer that counts and a host that listens, both writing into a
 * single result. Both public forms end in RunPreview, the one without progress passing a null
 * observer. Counts arrive day by day during the call, whereas the receipt's figures are taken over
 * only after the run is accepted.
 */
#include "airtime/RunPreview.h"

#include "airtime/AirtimeCounter.h"
#include "airtime/InventoryCounter.h"
#include "common/LeadingInteger.h"
#include "schedule/ScheduleGenerator.h"
#include "schedule/ScheduleSettings.h"

#include <memory>

namespace quorlin {
namespace {

// The airtime and the inventory, counted from the same decisions as they are made; each only
// when it is asked for, as each costs a few nanoseconds an avail.
class PreviewCounter final : public ScheduleObserver {
public:
    // The counters write straight into the result's members, so the result must outlive this
    // object.
    PreviewCounter(RunPreviewResult& result, const PreviewParts& parts)
        : m_parts(parts), m_airtime(result.airtime), m_inventory(result.inventory)
    {}
    void Day(const ScheduleDocumentParams& params, const DayPlan& plan) override
    {
        if (m_parts.airtime)
            m_airtime.Day(params, plan);
        if (m_parts.inventory)
            m_inventory.Day(params, plan);
    }

private:
    PreviewParts m_parts;
    AirtimeCounter m_airtime;
    InventoryCounter m_inventory;
};

// The window's part in the run: messages pass on, the window's fields stay out of it.
class PreviewHost final : public GenerationHost {
public:
    PreviewHost(MessageSink& messages, ProgressObserver* progress, RunPreviewResult& result)
        : m_messages(messages), m_progress(progress), m_result(result)
    {}
    // Relies on StopRequested having set the flag as it answered, so that what the run says
    // afterwards is dropped.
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
    // Once a stop is seen the answer stays true, even if the observer no longer asks for it.
    // Without an observer it stays false.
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
    // Only remembers the control, for the caller to act on; a later call replaces an earlier one.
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
                            ProgressObserver* progress, const PreviewParts& parts)
{
    // Declared before the counter and the host, which keep references into it while the run goes
    // on.
    RunPreviewResult result;
    // Read ahead of the checks, so a refused request still reports its budget.
    result.spotBudget = LeadingInteger(request.spotBudgetText);
    PreviewCounter counter(result, parts);
    PreviewHost host(messages, progress, result);
    ScheduleSettings scratch;  // the run stores what it accepts; a preview keeps nothing
    RunReceipt receipt;
    result.accepted = PlanSchedules(request, scratch, host, counter, &receipt);
    // A run that is not accepted leaves days at 0 and the lists empty, but whatever was counted
    // before it ended stays in the airtime and the inventory.
    if (result.accepted) {
        result.days = receipt.days;
        result.unplayed = receipt.unplayed;
        result.notices = receipt.notices;
        result.receipt = receipt;
        // RunPictures takes its own copy of the request, so the pictures stay usable after the
        // caller's request is gone. It cannot be copied itself; the shared pointer lets copies of
        // the result share one planner.
        if (parts.pictures)
            result.pictures = std::make_shared<RunPictures>(request);
    }
    return result;
}

}  // namespace

RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages, PreviewParts parts)
{
    return RunPreview(request, messages, nullptr, parts);
}

RunPreviewResult PreviewRun(const GenerationRequest& request, MessageSink& messages,
                            ProgressObserver& progress, PreviewParts parts)
{
    return RunPreview(request, messages, &progress, parts);
}

}  // namespace quorlin
