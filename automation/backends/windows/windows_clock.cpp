#include "windows_clock.h"

#include <windows.h>
#include <timeapi.h>

#include <thread>

namespace pakto {

namespace {

// The last stretch is spent yielding instead of sleeping: a 1 ms timer still wakes up to 1 ms late.
constexpr Duration kYieldStretch = std::chrono::milliseconds(2);

}  // namespace

PreciseClock::~PreciseClock() {
    if (fineTimer_) timeEndPeriod(1);
}

TimePoint PreciseClock::now() const { return std::chrono::steady_clock::now(); }

void PreciseClock::sleepUntil(TimePoint deadline) {
    // Raised on first use and kept for the backend's lifetime: toggling it around each sleep costs
    // more than it saves, and Windows 10 2004 and later confine it to this process anyway.
    if (!fineTimer_) fineTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    std::this_thread::sleep_until(deadline - kYieldStretch);
    while (now() < deadline) std::this_thread::yield();
}

}  // namespace pakto
