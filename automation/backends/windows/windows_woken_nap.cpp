#include "windows_woken_nap.h"

#include "windows_clock.h"

namespace pakto {

WokenNap::WokenNap() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    bool highResolution = false;
    timer_ = createFineTimer(highResolution);
}

WokenNap::~WokenNap() {
    if (timer_) CloseHandle(timer_);
    if (event_) CloseHandle(event_);
}

void WokenNap::wake() noexcept {
    if (event_) SetEvent(event_);
}

// Counted before the event is set, so the nap it ends says that input came.
void WokenNap::wakeAtInput() noexcept {
    inputs_.fetch_add(1);
    if (waiting_.exchange(false)) wake();
}

// The nap says it waits before it looks at the count: input counted after that look finds it waiting
// and sets the event, and input counted before it ends the nap at once.
WokenNap::End WokenNap::napUntil(TimePoint until) {
    waiting_.store(true);
    bool onTime = false;
    if (inputs_.load() == inputsSeen_ && setTimerFor(timer_, until)) {
        const HANDLE ends[2] = {event_, timer_};
        const DWORD ended = WaitForMultipleObjects(2, ends, FALSE, INFINITE);
        // A nap ended by the event stops its timer, which would otherwise end the next nap early.
        if (ended == WAIT_OBJECT_0) CancelWaitableTimer(timer_);
        onTime = ended == WAIT_OBJECT_0 + 1;
    }
    waiting_.store(false);
    const unsigned inputs = inputs_.load();
    const bool input = inputs != inputsSeen_;
    inputsSeen_ = inputs;
    return {input, onTime};
}

}  // namespace pakto
