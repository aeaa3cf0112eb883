/*
 * Turns clicks and chords into timed pointer moves, presses and releases. The guard is asked
 * before any input goes out, and for a click again after each wait of the move. Presses run inside
 * a scope that closes before the final pause, so its clean-up does not wait for that pause.
 */
#include "input_synthesis.h"

#include <algorithm>
#include <cmath>

#include "held_input.h"
#include "safety_guard.h"
#include "wait_timeline.h"

namespace pakto {

namespace {

Point between(Point from, Point to, double fraction) {
    return {static_cast<int>(std::lround(from.x + (to.x - from.x) * fraction)),
            static_cast<int>(std::lround(from.y + (to.y - from.y) * fraction))};
}

}  // namespace

void InputSynthesis::moveTo(Point to, Duration over) {
    const Point from = desktop_.pointerPosition();
    // A move of 50 ms makes 2 steps of 25 ms; anything under 40 ms is a single jump.
    const auto steps = std::max<long long>(1, over.count() / kPointerStep.count());
    const Duration stepWait{over.count() / steps};
    for (long long i = 1; i < steps; ++i) {
        desktop_.movePointer(between(from, to, static_cast<double>(i) / steps));
        timeline_.wait(stepWait);
        guard_.beforePointer();
    }
    // The last step lands exactly on the point, whatever the rounding of the steps before it.
    desktop_.movePointer(to);
    // Takes up what the division dropped, so the waits add up to `over`: 50001 µs is waited as
    // 25000 and then 25001.
    timeline_.wait(over - stepWait * (steps - 1));
}

void InputSynthesis::clickAt(Point to, Duration over) {
    guard_.beforePointer();
    moveTo(to, over);
    guard_.beforePointer();
    {
        HeldInput::Scope scope(held_);
        held_.pressButton();
        held_.releaseButton();
    }
    timeline_.wait(pause_);
}

void InputSynthesis::hotkey(const std::vector<Key>& keys, Duration interval) {
    guard_.beforeKeys(keys);
    {
        HeldInput::Scope scope(held_);
        bool first = true;
        // Runs before each key event but skips the first, so Ctrl+C, with its four events, waits
        // three times.
        auto gap = [&] {
            if (!first) timeline_.wait(interval);
            first = false;
        };
        for (Key k : keys) {
            gap();
            held_.press(k);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            gap();
            held_.release(*it);
        }
    }
    timeline_.wait(pause_);
}

void InputSynthesis::press(Key key) { hotkey({key}, Duration{0}); }

}  // namespace pakto
