/*
 * Turns a request into day plans on demand: Accept runs the checks against a host that ignores
 * every call, and Plan then works out one day at a time into a plan the object reuses.
 */
#include "schedule/RunPlanner.h"

namespace quorlin {
namespace {

// The checks of a run asked only whether it goes through.
class QuietHost final : public GenerationHost {
public:
    void ShowMessage(const std::string&) override {}
    void ShowCaptionedMessage(const std::string&, const std::string&, MessageIcon) override {}
    void ShowProgress(double) override {}
    void FocusField(int) override {}
    void BeginWait() override {}
    void EndWait() override {}
    void ShowDay(Instant, const std::string&) override {}
};

}  // namespace

// The days and the planner are built from the copy in m_run, so m_run must stay declared before
// them.
RunPlanner::RunPlanner(const AcceptedRun& run) : m_run(run), m_days(m_run.input), m_planner(m_run.input) {}

std::unique_ptr<RunPlanner> RunPlanner::Accept(const GenerationRequest& request)
{
    QuietHost host;
    // Whatever the checks write to these settings is dropped on return.
    ScheduleSettings scratch;
    std::optional<AcceptedRun> accepted = AcceptRun(request, scratch, host);
    if (!accepted)
        return nullptr;
    return std::make_unique<RunPlanner>(*accepted);
}

const DayPlan& RunPlanner::Plan(std::int64_t index)
{
    const DayFrame frame = m_days.FrameOf(index);
    // Params() must carry the same frame the planner is given.
    m_run.document.dayStart = frame.start;
    m_run.document.dayEnd = frame.end;
    m_planner.Plan(frame, m_plan);
    return m_plan;
}

}  // namespace quorlin
