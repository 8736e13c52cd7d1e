#pragma once

#include "plan/DayPlan.h"
#include "plan/DayPlanner.h"
#include "plan/RunDays.h"
#include "schedule/AcceptedRun.h"

#include <cstdint>
#include <memory>

namespace quorlin {

// A run its checks accepted, any day of which is planned on demand: the one road by which
// Generate, the dry run and the preview come to their days' plans. Every day is planned alone
// (DayPlanner), so a day planned again, out of order or on its own, is the day the run planned.
// The request the run was accepted from must outlive it.
class RunPlanner {
public:
    explicit RunPlanner(const AcceptedRun& run);
    RunPlanner(const RunPlanner&) = delete;
    RunPlanner& operator=(const RunPlanner&) = delete;

    // The run of the request as its checks accept it, told nothing and telling nothing; none when
    // they refuse it.
    static std::unique_ptr<RunPlanner> Accept(const GenerationRequest& request);

    std::int64_t DayCount() const { return m_days.Count(); }
    const RunDays& Days() const { return m_days; }
    // Plans the day `index` (from 0). The plan, and the parameters of its document with the
    // day's frame, stay as they are until the next call.
    const DayPlan& Plan(std::int64_t index);
    const ScheduleDocumentParams& Params() const { return m_run.document; }
    const PlanInput& Input() const { return m_run.input; }
    const DayPlanner& Planner() const { return m_planner; }

private:
    AcceptedRun m_run;
    RunDays m_days;
    DayPlanner m_planner;
    DayPlan m_plan;
};

}  // namespace quorlin
