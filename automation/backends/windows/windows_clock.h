#pragma once
// The clock the batch's waits are measured on, and sleeps that keep to it within a millisecond. The
// default Windows timer ticks every 15.6 ms, which would stretch every step of a pointer move and
// every pause of a batch.

#include <windows.h>

#include "clock.h"

namespace pakto {

// A waitable timer as fine as the system has: high-resolution from Windows 10 1803 on, else the plain
// one (which keeps to the system's tick); nullptr when none could be made. `highResolution` says which.
HANDLE createFineTimer(bool& highResolution);
// Sets `timer` to go off at `until` on the desktop's clock. False when Windows refused, or when
// `until` has passed (then the timer is left alone and nothing is to be waited for).
bool setTimerFor(HANDLE timer, TimePoint until);

class PreciseClock {
public:
    PreciseClock();
    ~PreciseClock();
    PreciseClock(const PreciseClock&) = delete;
    PreciseClock& operator=(const PreciseClock&) = delete;

    // steady_clock is QueryPerformanceCounter on Windows: monotonic and fine-grained.
    TimePoint now() const;
    void sleepUntil(TimePoint deadline);
    // When a timer set for `deadline` is set to go off, so that the yielding after it keeps the
    // deadline: a sleep on another timer that is to end as precisely as sleepUntil aims here.
    TimePoint timerAimFor(TimePoint deadline) const { return deadline - yieldStretch_; }
    // The yielding of sleepUntil's last stretch, for a sleep whose timer went off at timerAimFor.
    void yieldUntil(TimePoint deadline) const;
    // The timer alone, without the yielding that keeps a deadline: a look inside a wait may come late.
    void napUntil(TimePoint until);

private:
    // False when the timer could not be set; the caller then sleeps another way.
    bool waitOnTimer(TimePoint until);

    HANDLE timer_ = nullptr;
    // The last stretch before a deadline, spent yielding: what the timer may wake up late by.
    Duration yieldStretch_;
    bool coarseTimer_ = false;  // a timer of 1 ms ticks, which asked for timeBeginPeriod(1)
};

}  // namespace pakto
