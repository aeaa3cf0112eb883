#include "input_synthesis.h"

#include <algorithm>
#include <cmath>

#include "automation_error.h"
#include "held_inputs.h"

namespace pakto {

namespace {

bool inCorner(Point p, ScreenSize s) {
    const bool atLeftOrRight = p.x <= 0 || p.x >= s.width - 1;
    const bool atTopOrBottom = p.y <= 0 || p.y >= s.height - 1;
    return atLeftOrRight && atTopOrBottom;
}

Point between(Point from, Point to, double fraction) {
    return {static_cast<int>(std::lround(from.x + (to.x - from.x) * fraction)),
            static_cast<int>(std::lround(from.y + (to.y - from.y) * fraction))};
}

}  // namespace

InputSynthesis::InputSynthesis(Desktop& desktop) : desktop_(desktop) {}

void InputSynthesis::checkFailSafe() {
    if (inCorner(desktop_.pointerPosition(), desktop_.screenSize()))
        throw AutomationError(FailureKind::FailSafe, "鼠标位于屏幕角落");
}

void InputSynthesis::checkFocus() {
    if (!focusLocked_) return;
    const ApplicationId active = desktop_.activeApplication();
    if (active == 0 || active != focusOwner_ || active == desktop_.ownApplication())
        throw AutomationError(FailureKind::FocusLost, "当前窗口属于其他程序");
}

void InputSynthesis::lockFocusToActiveApplication() {
    focusOwner_ = desktop_.activeApplication();
    focusLocked_ = true;
    checkFocus();
}

void InputSynthesis::moveTo(Point to, Duration over) {
    const Point from = desktop_.pointerPosition();
    const auto steps = std::max<long long>(1, over.count() / kPointerStep.count());
    const Duration stepWait{over.count() / steps};
    for (long long i = 1; i < steps; ++i) {
        desktop_.movePointer(between(from, to, static_cast<double>(i) / steps));
        desktop_.wait(stepWait);
        checkFailSafe();
    }
    // The last step lands exactly on the point, whatever the rounding of the steps before it.
    desktop_.movePointer(to);
    desktop_.wait(over - stepWait * (steps - 1));
}

void InputSynthesis::clickAt(Point to, Duration over) {
    checkFailSafe();
    moveTo(to, over);
    checkFailSafe();
    {
        HeldInputs held(desktop_);
        held.pressLeftButton();
        held.releaseLeftButton();
    }
    desktop_.wait(pause_);
}

void InputSynthesis::hotkey(const std::vector<Key>& keys, Duration interval) {
    checkFailSafe();
    checkFocus();
    {
        HeldInputs held(desktop_);
        bool first = true;
        auto gap = [&] {
            if (!first && interval.count() > 0) desktop_.wait(interval);
            first = false;
        };
        for (Key k : keys) {
            gap();
            held.pressKey(k);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            gap();
            held.releaseKey(*it);
        }
    }
    desktop_.wait(pause_);
}

void InputSynthesis::press(Key key) { hotkey({key}, Duration{0}); }

}  // namespace pakto
