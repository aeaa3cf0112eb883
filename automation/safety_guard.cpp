#include "safety_guard.h"

#include "automation_error.h"
#include "held_input.h"
#include "monitor_layout.h"

namespace pakto {

void SafetyGuard::beforeStart() {
    batchClient_ = 0;
    if (pointerInCorner())
        throw AutomationError(FailureKind::CornerAtStart, "pointer in a corner at the start");
}

void SafetyGuard::beforePointer() { checkFailSafe(); }

void SafetyGuard::beforeClickAt(Point target) {
    if (desktop_.windowAtIsMorePrivileged(target))
        throw AutomationError(FailureKind::ClientElevated, "the window at the click's point runs with more rights");
}

void SafetyGuard::beforeKeys(const std::vector<Key>&) {
    checkFailSafe();
    checkFocus();
    checkModifiers();
    checkClipboard();
}

// A click that brought the tool itself forward found the tool's window over the client's point: the
// windows are not arranged as the user vouched, and that is no stop the user asked for.
void SafetyGuard::lockFocusToActiveApplication() {
    focusOwner_ = settledActiveApplication();
    focusLocked_ = true;
    checkSameClient();
    if (focusOwner_ == desktop_.ownApplication())
        throw AutomationError(FailureKind::FocusLost, "the click brought the tool itself forward");
    checkFocus();
    if (batchClient_ == 0) batchClient_ = focusOwner_;
}

void SafetyGuard::endContactTurn() {
    focusLocked_ = false;
    watched_.reset();
}

// The monitors are read at every look, so a monitor plugged in or moved during a batch moves the
// corners at once.
bool SafetyGuard::pointerInCorner() { return isDesktopCorner(desktop_.pointerPosition(), desktop_.monitors()); }

void SafetyGuard::checkFailSafe() {
    if (pointerInCorner()) throw AutomationError(FailureKind::FailSafe, "pointer in a corner");
}

// Later in the turn, the tool's own window in front means the user clicked it: their way of stopping.
void SafetyGuard::checkFocus() {
    if (!focusLocked_) return;
    const ApplicationId active = settledActiveApplication();
    if (active != 0 && active == desktop_.ownApplication()) throw AutomationError::userStop(StopSource::OwnWindow);
    if (active == 0 || active != focusOwner_)
        throw AutomationError(FailureKind::FocusLost, "another application holds the focus");
}

// When the client's window is closed, minimized or replaced after a logout, the click meant for it
// brings forward whatever lay beneath: another program, or nothing. Either way it is not the client.
void SafetyGuard::checkSameClient() {
    if (batchClient_ != 0 && focusOwner_ != batchClient_)
        throw AutomationError(FailureKind::ClientGone, "another application came forward at the client's point");
}

// A moment with no foreground window is read again a few times on the desktop's clock before it
// counts as the focus gone; the extra time is absorbed by the timeline's next wait.
ApplicationId SafetyGuard::settledActiveApplication() {
    ApplicationId active = desktop_.activeApplication();
    for (int reread = 0; active == 0 && reread < kForegroundRereads; ++reread) {
        desktop_.sleepUntil(desktop_.now() + kForegroundSettle);
        active = desktop_.activeApplication();
    }
    return active;
}

// Only the tool's own Control may be down: it holds no other modifier. At a chord's start it holds
// nothing, so any modifier down then is the user's.
void SafetyGuard::checkModifiers() {
    const ModifierSet own = held_.holds(Key::Control) ? modifier::kControl : 0;
    const ModifierSet foreign = desktop_.modifiersDown() & ~own;
    if (foreign) throw AutomationError::modifiersHeld(foreign);
}

// A clipboard that changed hands but holds the same text (a clipboard manager serving it again)
// pastes what the user meant; anything else, or a clipboard that cannot be read, stops the batch.
void SafetyGuard::checkClipboard() {
    if (!watched_ || desktop_.clipboardStillOurs()) return;
    const std::optional<std::string> now = desktop_.clipboardText();
    if (now && *now == *watched_) return;
    throw AutomationError(FailureKind::ClipboardChanged, "another program wrote the clipboard");
}

}  // namespace pakto
