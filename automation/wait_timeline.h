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
// the tool stood still for longer than that wait (a new batch).

#include "desktop.h"

namespace pakto {

class WaitTimeline {
public:
    explicit WaitTimeline(Desktop& desktop) : desktop_(desktop) {}

    // Sleeps until the deadline this wait gets on the timeline.
    void wait(Duration d);

    // The rule itself: the deadline of a wait of `d` asked for at `now`. A zero wait neither sleeps
    // nor moves the chain.
    TimePoint deadlineFor(Duration d, TimePoint now);

private:
    Desktop& desktop_;
    bool running_ = false;
    TimePoint lastDeadline_{};
};

}  // namespace pakto
