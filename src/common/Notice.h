#pragma once

#include <string>

namespace quorlin {

// What a notice tells of: work that went through but that the operator must not miss. A notice
// is not a refusal: the run it comes from wrote, or would write, every day.
enum class NoticeKind {
    NeverPlays,  // ads of the list that never play in the whole run, and why
    Shortfall,  // an order that did not get all its plays on a day
    ClockOffset,  // days whose clock offset is not the one the time-zone suffix says
};

struct Notice {
    NoticeKind kind = NoticeKind::NeverPlays;
    std::string text;
    friend bool operator==(const Notice&, const Notice&) = default;
};

}  // namespace quorlin
