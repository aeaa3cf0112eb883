#pragma once
// The desktop's clock and its sleeps: every wait of the tool passes through here, so that tests run
// the waits on a virtual clock without waiting. A nap that the user's input ends is the input watch's
// (input_watch.h), as what wakes it is the user's.

#include <chrono>

namespace pakto {

using Duration = std::chrono::microseconds;
// The desktop's clock: monotonic on the real backends, virtual on the recording one.
using TimePoint = std::chrono::steady_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;

    virtual TimePoint now() = 0;
    // Blocks the calling thread until `deadline` has passed on this desktop's clock, at once if it has;
    // a sleep woken early or interrupted goes on toward the same deadline.
    virtual void sleepUntil(TimePoint deadline) = 0;
    // Sleeps until about `until`, a moment inside a wait where the waiter looks up (for the user's stop)
    // and sleeps on: it may wake a little late, so it spends nothing on precision. Nothing ends it early.
    virtual void napUntil(TimePoint until) = 0;
};

}  // namespace pakto
