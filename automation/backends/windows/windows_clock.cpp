#include "windows_clock.h"

#include <timeapi.h>

#include <thread>

// Windows 10 1803 and later; older versions refuse the flag, and older headers lack it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x2
#endif

namespace pakto {

namespace {

// Yielding is the processor time of the waits, so the stretch is as short as the timer allows. A
// high-resolution timer keeps to a fraction of a millisecond, and a wake-up later than that is made
// up by the timeline's next deadline; a timer of 1 ms ticks wakes up to a tick late, and without
// high-resolution timers (before Windows 10 1803) the precision is paid for in yielding.
constexpr Duration kHighResolutionStretch = std::chrono::microseconds(500);
constexpr Duration kCoarseStretch = std::chrono::milliseconds(2);

HANDLE createTimer(DWORD flags) { return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS); }

}  // namespace

HANDLE createFineTimer(bool& highResolution) {
    HANDLE timer = createTimer(CREATE_WAITABLE_TIMER_HIGH_RESOLUTION);
    highResolution = timer != nullptr;
    return timer ? timer : createTimer(0);
}

// A relative due time, in 100 ns units: QueryPerformanceCounter and the timer's clock are not the same
// clock, so an absolute one could not be named.
bool setTimerFor(HANDLE timer, TimePoint until) {
    LARGE_INTEGER due;
    due.QuadPart = -std::chrono::duration_cast<std::chrono::duration<LONGLONG, std::ratio<1, 10000000>>>(
                        until - std::chrono::steady_clock::now())
                        .count();
    return due.QuadPart < 0 && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
}

PreciseClock::PreciseClock() : yieldStretch_(kHighResolutionStretch) {
    bool highResolution = false;
    timer_ = createFineTimer(highResolution);
    if (highResolution) return;
    // Without high-resolution timers, the system's timer ticks every 15.6 ms unless asked for 1 ms. It
    // stays asked for the backend's lifetime: toggling it around each sleep costs more than it saves,
    // and Windows 10 2004 and later confine it to this process anyway.
    coarseTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    yieldStretch_ = kCoarseStretch;
}

PreciseClock::~PreciseClock() {
    if (coarseTimer_) timeEndPeriod(1);
    if (timer_) CloseHandle(timer_);
}

TimePoint PreciseClock::now() const { return std::chrono::steady_clock::now(); }

void PreciseClock::sleepUntil(TimePoint deadline) {
    const TimePoint wake = timerAimFor(deadline);
    if (now() < wake && !waitOnTimer(wake)) std::this_thread::sleep_until(wake);
    yieldUntil(deadline);
}

void PreciseClock::yieldUntil(TimePoint deadline) const {
    while (now() < deadline) std::this_thread::yield();
}

// The timer without the yielding: a look may come a little late. (A plain sleep cost the same under
// Wine, and keeps only to the system's tick on Windows.)
void PreciseClock::napUntil(TimePoint until) {
    if (now() < until && !waitOnTimer(until)) std::this_thread::sleep_until(until);
}

bool PreciseClock::waitOnTimer(TimePoint until) {
    if (!timer_) return false;
    if (now() >= until) return true;
    if (!setTimerFor(timer_, until)) return now() >= until;
    return WaitForSingleObject(timer_, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace pakto
