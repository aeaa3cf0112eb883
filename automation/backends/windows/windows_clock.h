#pragma once
// The clock the batch's waits are measured on, and sleeps that keep to it within a millisecond. The
// default Windows timer ticks every 15.6 ms, which would stretch every step of a pointer move and
// every pause of a batch.

#include "desktop.h"

namespace pakto {

class PreciseClock {
public:
    PreciseClock() = default;
    ~PreciseClock();
    PreciseClock(const PreciseClock&) = delete;
    PreciseClock& operator=(const PreciseClock&) = delete;

    // steady_clock is QueryPerformanceCounter on Windows: monotonic and fine-grained.
    TimePoint now() const;
    void sleepUntil(TimePoint deadline);

private:
    bool fineTimer_ = false;
};

}  // namespace pakto
