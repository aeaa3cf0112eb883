#pragma once
// The input-synthesis layer: pointer moves over a duration, a left click, key chords and single key
// presses, each call followed by the global pause. It also carries the two safety checks that stop a
// batch: the fail-safe corner and the focus guard. Both are checked before a call starts and between
// the steps of a pointer move, never between a key press and its release.

#include <vector>

#include "desktop.h"

namespace pakto {

class InputSynthesis {
public:
    explicit InputSynthesis(Desktop& desktop);

    void setPause(Duration pause) { pause_ = pause; }
    Duration pause() const { return pause_; }
    Desktop& desktop() { return desktop_; }

    // Moves the pointer to `to` over `over` in small steps, then presses and releases the left button.
    void clickAt(Point to, Duration over);
    // Presses the keys in order and releases them in reverse, `interval` between one key event and the
    // next.
    void hotkey(const std::vector<Key>& keys, Duration interval);
    void press(Key key);

    // From now on every key event must go to the application that owns the active window now.
    void lockFocusToActiveApplication();

private:
    void checkFailSafe();
    void checkFocus();
    void moveTo(Point to, Duration over);

    Desktop& desktop_;
    Duration pause_{0};
    bool focusLocked_ = false;
    ApplicationId focusOwner_ = 0;
};

// Step of a pointer move: fine enough to look like a hand, coarse enough to keep the wait error low.
constexpr Duration kPointerStep = std::chrono::milliseconds(20);

}  // namespace pakto
