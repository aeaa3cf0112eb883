#pragma once
// The batch thread's naps that end early: at a stop the window asks for (wake, from any thread) and at
// the user's input, which the input hooks report (wakeAtInput, from their thread). A nap waits on an
// auto-reset event and a timer of its own together, so the timer the precise sleeps wait on is never
// left signalled by a nap that ended early. The hooks set the event only while a nap waits, and only
// once: a pointer moving all the time costs one wake per nap, not one per event; input that came
// between two naps ends the next one at once.

#include <windows.h>

#include <atomic>

#include "clock.h"

namespace pakto {

class WokenNap {
public:
    WokenNap();
    ~WokenNap();
    WokenNap(const WokenNap&) = delete;
    WokenNap& operator=(const WokenNap&) = delete;

    // Whether the event and the timer could be made; without them a nap cannot be woken.
    bool ready() const { return event_ && timer_; }
    // Ends the nap under way at once, or else the next one.
    void wake() noexcept;
    // The user pressed a key or a button, or moved the pointer.
    void wakeAtInput() noexcept;
    struct End {
        bool input = false;   // input came since the last nap
        bool onTime = false;  // the timer ended the nap: no wake came before `until`
    };
    // Naps until about `until`, or until wake or wakeAtInput.
    End napUntil(TimePoint until);

private:
    HANDLE event_ = nullptr;
    HANDLE timer_ = nullptr;
    std::atomic<bool> waiting_{false};
    std::atomic<unsigned> inputs_{0};
    unsigned inputsSeen_ = 0;  // inputs_ when the last nap ended; the napping thread's only
};

}  // namespace pakto
