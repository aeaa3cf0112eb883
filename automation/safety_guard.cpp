#include "safety_guard.h"

#include "automation_error.h"

namespace pakto {

namespace {

bool inCorner(Point p, ScreenSize s) {
    const bool atLeftOrRight = p.x <= 0 || p.x >= s.width - 1;
    const bool atTopOrBottom = p.y <= 0 || p.y >= s.height - 1;
    return atLeftOrRight && atTopOrBottom;
}

}  // namespace

void SafetyGuard::beforePointer() { checkFailSafe(); }

void SafetyGuard::beforeKeys(const std::vector<Key>&) {
    checkFailSafe();
    checkFocus();
}

void SafetyGuard::lockFocusToActiveApplication() {
    focusOwner_ = desktop_.activeApplication();
    focusLocked_ = true;
    checkFocus();
}

void SafetyGuard::checkFailSafe() {
    if (inCorner(desktop_.pointerPosition(), desktop_.screenSize()))
        throw AutomationError(FailureKind::FailSafe, "鼠标位于屏幕角落");
}

void SafetyGuard::checkFocus() {
    if (!focusLocked_) return;
    const ApplicationId active = desktop_.activeApplication();
    if (active == 0 || active != focusOwner_ || active == desktop_.ownApplication())
        throw AutomationError(FailureKind::FocusLost, "当前窗口属于其他程序");
}

}  // namespace pakto
