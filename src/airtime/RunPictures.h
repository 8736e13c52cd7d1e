#pragma once

#include "airtime/DayPicture.h"
#include "schedule/GenerationRequest.h"

#include <cstdint>
#include <memory>

namespace quorlin {

class RunPlanner;

// The days of a previewed run, any of which is drawn from the run's own decisions: planned again,
// when it is asked for, on the road the run itself took (RunPlanner), from a copy of the request.
// A day of any run takes a few milliseconds to plan; nothing is kept of the days not asked for.
class RunPictures {
public:
    explicit RunPictures(GenerationRequest request);
    ~RunPictures();
    RunPictures(const RunPictures&) = delete;
    RunPictures& operator=(const RunPictures&) = delete;

    // Whether the run's checks accept the request; a refused one has no day.
    bool Accepted() const { return m_run != nullptr; }
    std::int64_t DayCount() const;
    // The broadcast date of the day `index`, from 0.
    CalendarDate DateOf(std::int64_t index) const;
    DayPicture Picture(std::int64_t index);

private:
    GenerationRequest m_request;
    std::unique_ptr<RunPlanner> m_run;  // plans from m_request
};

}  // namespace quorlin
