#include "safety_guard.h"

#include <utility>

#include "automation_error.h"
#include "held_input.h"
#include "monitor_layout.h"

namespace pakto {

void SafetyGuard::beforeStart(bool movedSinceTheStart) {
    batchClient_ = 0;
    clientWindow_ = 0;
    client_ = {};
    if (!pointerInCorner()) return;
    if (movedSinceTheStart) throw AutomationError(FailSafe{}, "pointer moved into a corner since the start");
    throw AutomationError(CornerAtStart{}, "pointer in a corner at the start");
}

// A click at a point the tool itself covers would take the focus from nothing and stop at once; one on
// the desktop or a taskbar, or where no window is, would bring nothing forward: in each case the
// windows are not arranged as the user vouched, and that is better said before anything moves.
void SafetyGuard::expectClientAt(Point p) {
    const WindowId window = windows_.windowAt(p);
    WindowDescription there = window ? windows_.describeWindow(window) : WindowDescription{};
    if (window == 0 || there.shell || there.application == windows_.ownApplication())
        throw AutomationError(NoClientAtPoint{std::move(there)}, "no client window at the client's point");
    clientWindow_ = window;
    client_ = std::move(there);
}

void SafetyGuard::beforePointer() { checkFailSafe(); }

void SafetyGuard::beforeClickAt(Point target) {
    if (windows_.windowAtIsMorePrivileged(target))
        throw AutomationError(ClientElevated{}, "the window at the click's point runs with more rights");
}

void SafetyGuard::beforeKeys() { checkKeyReadings(true); }

// Only after input since the last look: the pointer cannot have reached a corner, nor a modifier gone
// down, without it; a window that takes the focus by itself is found by the check before the next key.
void SafetyGuard::whileHolding() {
    if (!watch_.inputSinceLastAsked()) return;
    checkKeyReadings(false);
}

// The corner, the focus (its application, then its window), the modifiers and the clipboard, checked
// in that order as if each were read just before its check. A foreground read again after a pause to
// settle is read later than the readings after it, so those are read again once it has settled.
void SafetyGuard::checkKeyReadings(bool withClipboard) {
    KeyCheckReadings now = together_.readKeyChecks({focusLocked_, withClipboard && watched_.has_value()});
    checkCorner(now.pointer);
    if (focusLocked_) {
        const ApplicationId first = now.activeApplication;
        checkFocusOf(settled(first));
        if (!windowLocked_) noteSearchWindow();
        const bool windowReadAgain = windowLocked_ && checkFocusedWindow();
        if (first == 0 || windowReadAgain) {
            now.modifiers = watch_.modifiersDown();
            if (withClipboard && watched_) now.clipboardStillOurs = clipboard_.clipboardStillOurs();
        }
    }
    checkModifiers(now.modifiers);
    if (withClipboard) checkClipboard(now.clipboardStillOurs);
}

// A click that brought the tool itself forward found the tool's window over the client's point: the
// windows are not arranged as the user vouched, and that is no stop the user asked for.
void SafetyGuard::lockFocusToActiveApplication() {
    focusOwner_ = settledActiveApplication();
    focusLocked_ = true;
    windowLocked_ = false;
    searchWindow_ = 0;
    checkSameClient();
    if (focusOwner_ == windows_.ownApplication())
        throw AutomationError(FocusLost{}, "the click brought the tool itself forward");
    checkFocus();
    checkClientWindow();
    if (batchClient_ == 0) batchClient_ = focusOwner_;
    windowLocked_ = true;
    chatOpen_ = false;
}

void SafetyGuard::endContactTurn() {
    focusLocked_ = false;
    windowLocked_ = false;
    chatOpen_ = false;
    searchWindow_ = 0;
    watched_.reset();
}

// The monitors are asked for at every look, so a monitor plugged in or moved during a batch moves the
// corners at once; the backend reads them again only when the desktop says they may have changed.
bool SafetyGuard::pointerInCorner() { return inCorner(monitors_.pointerPosition()); }
bool SafetyGuard::inCorner(Point pointer) { return isDesktopCorner(pointer, monitors_.monitors()); }

void SafetyGuard::checkFailSafe() { checkCorner(monitors_.pointerPosition()); }

void SafetyGuard::checkCorner(Point pointer) {
    if (inCorner(pointer)) throw AutomationError(FailSafe{}, "pointer in a corner");
}

// Later in the turn, the tool's own window in front means the user clicked it: their way of stopping.
void SafetyGuard::checkFocus() {
    if (focusLocked_) checkFocusOf(settledActiveApplication());
}

void SafetyGuard::checkFocusOf(ApplicationId active) {
    if (active != 0 && active == windows_.ownApplication()) throw AutomationError::userStop(StopSource::OwnWindow);
    if (active == 0 || active != focusOwner_) throw AutomationError(FocusLost{}, "another application holds the focus");
}

// When the client's window is closed, minimized or replaced after a logout, the click meant for it
// brings forward whatever lay beneath: another program, or nothing. Either way it is not the client.
void SafetyGuard::checkSameClient() {
    if (batchClient_ != 0 && focusOwner_ != batchClient_) throw clientGone("another application came forward");
}

// The same program's other windows pass the application check above; only the window itself tells
// them apart. A batch started through the operations alone, with no window named, learns it here.
void SafetyGuard::checkClientWindow() {
    const WindowId active = windows_.activeWindow();
    if (clientWindow_ == 0) {
        clientWindow_ = active;
        client_ = windows_.describeWindow(active);
    }
    if (active != clientWindow_) throw clientGone("another window came forward");
}

// The application check before it has already stopped for the tool's own window and for another
// program's; what is left is another window of the client's own program, or the foreground changing
// hands again since that check, which that check tells as it would have told it.
bool SafetyGuard::checkFocusedWindow() {
    WindowId active = windows_.activeWindow();
    if (active == clientWindow_) return false;
    for (int reread = 0; reread < kForegroundRereads; ++reread) {
        clock_.sleepUntil(clock_.now() + kForegroundSettle);
        active = windows_.activeWindow();
        if (active == clientWindow_) return true;
    }
    WindowDescription focused = active ? windows_.describeWindow(active) : WindowDescription{};
    checkFocusOf(focused.application);
    using When = OtherWindowFocused::When;
    const When when = !chatOpen_                ? When::BeforeTheSearch
                      : active == searchWindow_ ? When::SinceTheSearch
                                                : When::AfterTheChatOpened;
    throw AutomationError(OtherWindowFocused{std::move(focused), when}, "another window of the client holds the focus");
}

// Until the chat is open another window of the client's may take the search's keys, as its pop-up
// would; the last one that did is kept, so that a stop on it later does not say it got no key.
void SafetyGuard::noteSearchWindow() {
    const WindowId active = windows_.activeWindow();
    if (active != clientWindow_) searchWindow_ = active;
}

AutomationError SafetyGuard::clientGone(const std::string& detail) {
    const WindowId active = windows_.activeWindow();
    return AutomationError(ClientGone{active ? windows_.describeWindow(active) : WindowDescription{}},
                           detail + " at the client's point");
}

// A moment with no foreground window is read again a few times on the desktop's clock before it
// counts as the focus gone; the extra time is absorbed by the timeline's next wait.
ApplicationId SafetyGuard::settled(ApplicationId active) {
    for (int reread = 0; active == 0 && reread < kForegroundRereads; ++reread) {
        clock_.sleepUntil(clock_.now() + kForegroundSettle);
        active = windows_.activeApplication();
    }
    return active;
}

// The desktop reports every modifier down, the tool's own with the user's; only those of the keys the
// tool holds at this moment are its own. At a chord's start it holds nothing, so any modifier down then
// is the user's; between a chord's keys the chord's own modifiers pressed so far are excused, and no
// other.
void SafetyGuard::checkModifiers(ModifierSet down) {
    const ModifierSet foreign = down & ~held_.modifiers();
    if (foreign) throw AutomationError::modifiersHeld(foreign);
}

// A clipboard that changed hands but holds the same text (a clipboard manager serving it again)
// pastes what the user meant; anything else, or a clipboard that cannot be read, stops the batch. A
// file has no such stand-in: what another program offers in its place may be its path as a text, or
// another file.
void SafetyGuard::checkClipboard(bool stillOurs) {
    if (!watched_ || stillOurs) return;
    if (watched_->isFile())
        throw AutomationError(ClipboardChanged{}, "another program wrote the clipboard over a file");
    const std::optional<std::string> now = clipboard_.clipboardText();
    if (now && *now == watched_->utf8()) return;
    throw AutomationError(ClipboardChanged{}, "another program wrote the clipboard");
}

}  // namespace pakto
