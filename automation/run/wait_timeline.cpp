#include "wait_timeline.h"

namespace pakto {

// A zero wait neither sleeps nor moves the chain.
void WaitTimeline::wait(Duration d) {
    wait(d, [this](TimePoint deadline) { clock_.sleepUntil(deadline); });
}

void WaitTimeline::wait(Duration d, const std::function<void(TimePoint)>& sleep) {
    if (d.count() <= 0) return;
    lastDeadline_ = deadlineFor(d, clock_.now());
    running_ = true;
    sleep(lastDeadline_);
    lastWake_ = clock_.now();
}

void WaitTimeline::restartFrom(TimePoint moment) {
    running_ = true;
    lastDeadline_ = lastWake_ = moment;
}

TimePoint WaitTimeline::deadlineFor(Duration d, TimePoint now) const {
    if (!running_) return now + d;
    const TimePoint chain = lastWake_ - lastDeadline_ <= kLateness ? lastDeadline_ : lastWake_;
    return (now <= chain + d ? chain : now) + d;
}

}  // namespace pakto
