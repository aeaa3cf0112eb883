#pragma once
// The desktop's clock and its sleeps: every wait of the tool passes through here, so that tests run
// the waits on a virtual clock without waiting.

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
    // and sleeps on: it may wake a little late, so it spends nothing on precision.
    virtual void napUntil(TimePoint until) = 0;
    // Whether napUntilWoken ends early at the user's input and at wakeNap, so that a wait may sleep
    // through to its end instead of looking up at intervals, and look only when something happened.
    virtual bool napsWakeAtInput() = 0;
    // Naps until about `until`, or until the user may have done something (whatever inputSinceLastAsked
    // would tell, Esc included) or wakeNap is called, whichever comes first.
    virtual void napUntilWoken(TimePoint until) = 0;
    // Whether a napUntilWoken that nothing woke ends as precisely at `until` as sleepUntil would, so
    // that a wait naps to its very end instead of sleeping its last stretch apart: one wake-up of the
    // thread instead of two. False where a nap's timer is coarser than a sleep's.
    virtual bool napsEndOnTime() = 0;
    // Ends the napUntilWoken under way at once, or else the next one; safe from any thread.
    virtual void wakeNap() noexcept = 0;
};

}  // namespace pakto
