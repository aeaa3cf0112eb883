#include "wait_timeline.h"

namespace pakto {

WaitTimeline::Clock::time_point WaitTimeline::deadlineFor(Duration d, Clock::time_point now) {
    const bool continues = running_ && now >= lastDeadline_ && now - lastDeadline_ <= kSlack;
    lastDeadline_ = (continues ? lastDeadline_ : now) + d;
    running_ = true;
    return lastDeadline_;
}

}  // namespace pakto
