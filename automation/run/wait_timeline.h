#pragma once
// The one timeline of the tool's waits. Each wait of the choreography becomes a deadline on the
// desktop's clock, and a wait that starts while the previous deadline is still within reach continues
// from that deadline, not from "now": the time the events in between cost (round trips to the display,
// handing over the clipboard) is absorbed, and the gap from one event to the next is the one the
// choreography gives, however many steps a batch has. A whole batch is one chain of deadlines from its
// first event.
//
// An event slower than the wait that follows it cannot be absorbed; the next event then still gets
// its whole wait, counted from now, and the chain goes on from there. So does a wait asked for after
// the tool stood still for longer than that wait (a new batch). A sleep that woke up late is made up
// by the next wait only within kLateness: beyond it, making up would cut the next gap short of what
// the client needs, so the chain goes on from the moment the sleep ended.

#include <functional>

#include "clock.h"

namespace pakto {

class WaitTimeline {
public:
    // How much a gap may come out short because the sleep before it woke up late.
    static constexpr Duration kLateness = std::chrono::milliseconds(5);

    explicit WaitTimeline(Clock& clock) : clock_(clock) {}

    // Sleeps until the deadline this wait gets on the timeline.
    void wait(Duration d);
    // The same, with `sleep` sleeping toward the deadline; it may end the wait early (a stop heard), and
    // the chain goes on from the moment it returned.
    void wait(Duration d, const std::function<void(TimePoint deadline)>& sleep);
    // The chain goes on from `moment`, a sign from the client that the batch waited for: every later
    // wait keeps its whole length, counted from there.
    void restartFrom(TimePoint moment);

private:
    // The deadline of a wait of `d` asked for at `now`.
    TimePoint deadlineFor(Duration d, TimePoint now) const;

    Clock& clock_;
    bool running_ = false;
    TimePoint lastDeadline_{};
    TimePoint lastWake_{};
};

}  // namespace pakto
