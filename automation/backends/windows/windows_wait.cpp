#include "windows_wait.h"

#include <windows.h>
#include <timeapi.h>

#include <thread>

namespace pakto {

namespace {

// The last stretch is spent yielding instead of sleeping: a 1 ms timer still wakes up to 1 ms late.
constexpr Duration kYieldStretch = std::chrono::milliseconds(2);

}  // namespace

PreciseWaits::~PreciseWaits() {
    if (fineTimer_) timeEndPeriod(1);
}

void PreciseWaits::wait(Duration d) {
    // Raised on first use and kept for the backend's lifetime: toggling it around each wait costs
    // more than it saves, and Windows 10 2004 and later confine it to this process anyway.
    if (!fineTimer_) fineTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    const auto deadline = timeline_.deadlineFor(d, WaitTimeline::Clock::now());
    std::this_thread::sleep_until(deadline - kYieldStretch);
    while (WaitTimeline::Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace pakto
