#pragma once
// The input-synthesis layer: pointer moves over a duration, a left click, key chords and single key
// presses, each call followed by the global pause. It only shapes the input; what is held belongs to
// HeldInput, when a wait ends to the timeline, and whether input may go out at all to the guard.

#include <vector>

#include "desktop.h"

namespace pakto {

class HeldInput;
class SafetyGuard;
class WaitTimeline;

class InputSynthesis {
public:
    InputSynthesis(Desktop& desktop, WaitTimeline& timeline, HeldInput& held, SafetyGuard& guard)
        : desktop_(desktop), timeline_(timeline), held_(held), guard_(guard) {}

    void setPause(Duration pause) { pause_ = pause; }
    Duration pause() const { return pause_; }

    // Moves the pointer to `to` over `over` in small steps, then presses and releases the left button.
    void clickAt(Point to, Duration over);
    // Presses the keys in order and releases them in reverse, `interval` between one key event and the
    // next.
    void hotkey(const std::vector<Key>& keys, Duration interval);
    void press(Key key);

private:
    void moveTo(Point to, Duration over);

    Desktop& desktop_;
    WaitTimeline& timeline_;
    HeldInput& held_;
    SafetyGuard& guard_;
    Duration pause_{0};
};

// Step of a pointer move: fine enough to look like a hand, coarse enough to keep the wait error low.
constexpr Duration kPointerStep = std::chrono::milliseconds(20);

}  // namespace pakto
