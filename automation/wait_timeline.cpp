#include "wait_timeline.h"

namespace pakto {

void WaitTimeline::wait(Duration d) {
    if (d.count() <= 0) return;
    desktop_.sleepUntil(deadlineFor(d, desktop_.now()));
}

TimePoint WaitTimeline::deadlineFor(Duration d, TimePoint now) {
    if (d.count() <= 0) return now;
    const bool absorbed = running_ && now <= lastDeadline_ + d;
    lastDeadline_ = (absorbed ? lastDeadline_ : now) + d;
    running_ = true;
    return lastDeadline_;
}

}  // namespace pakto
