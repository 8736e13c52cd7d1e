/*
 * Plans single days of a run on demand and turns each plan into a picture, with one planner
 * serving all the calls.
 */
#include "airtime/RunPictures.h"

#include "schedule/RunPlanner.h"

#include <utility>

namespace quorlin {

// The planner is made from the member, since the parameter has been moved from by then; m_request
// must therefore stay declared before m_run.
RunPictures::RunPictures(GenerationRequest request)
    : m_request(std::move(request)), m_run(RunPlanner::Accept(m_request))
{}

RunPictures::~RunPictures() = default;

std::int64_t RunPictures::DayCount() const
{
    return m_run ? m_run->DayCount() : 0;
}

// Needs an accepted request, as Picture does: both go straight to the planner, while DayCount
// answers 0 without one.
CalendarDate RunPictures::DateOf(std::int64_t index) const
{
    return m_run->Days().DateOf(index);
}

DayPicture RunPictures::Picture(std::int64_t index)
{
    const DayPlan& plan = m_run->Plan(index);
    return PictureOfDay(m_run->Params(), plan);
}

}  // namespace quorlin
