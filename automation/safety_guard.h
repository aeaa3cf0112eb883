#pragma once
// The checks that stop a batch before input could reach someone the user did not mean, or reach them
// changed: the fail-safe corner (the user's own stop), the focus guard (every key of a contact goes to
// the application its click brought forward), the modifier keys the user holds (Shift would turn
// Ctrl+Enter into another chord) and the clipboard watch (from a clipboard write to the key that acts
// on the paste, the clipboard must still hold the tool's text). The step executor alone calls them,
// before each step that sends input and between the moves of a glide, never between a key press and
// its release, so a stop never leaves a chord half done. Each check throws AutomationError with the
// kind the user is told and the data that explains it; the window words it.

#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace pakto {

class HeldInput;

class SafetyGuard {
public:
    SafetyGuard(Desktop& desktop, const HeldInput& held) : desktop_(desktop), held_(held) {}

    // Before the first event of a batch: a pointer already in a corner means the batch never starts.
    // The batch's client is learnt afresh by its first contact.
    void beforeStart();
    // Before the glide toward a click starts: a window of a program with more rights at the point
    // would take none of the tool's events, click included.
    void beforeClickAt(Point target);
    // Before a pointer move starts, between its steps, and before its click.
    void beforePointer();
    // Before the keys of a chord or a single press go out.
    void beforeKeys(const std::vector<Key>& keys);

    // From now on every key must go to the application that owns the active window now; the lock is
    // checked at once, so a click that brought no window or the tool itself forward stops there. The
    // tool's own window coming forward later in the turn is the user's stop (UserStop, OwnWindow).
    // The first lock of a batch names its client, the one the user's confirmation vouches for; every
    // later lock must find that same application in front.
    void lockFocusToActiveApplication();

    // `utf8` was just put on the clipboard: until endClipboardWatch, every key checks that the
    // clipboard still holds it.
    void watchClipboard(const std::string& utf8) { watched_ = utf8; }
    // The key that acts on the paste went out; what the clipboard holds from now on is no longer typed.
    void endClipboardWatch() { watched_.reset(); }
    // Between a clipboard write and the key that acts on its paste.
    bool watchingClipboard() const { return watched_.has_value(); }

    // The end of a contact's turn: the next contact locks the focus afresh, and no watch carries over.
    void endContactTurn();

    // How long the guard lets the foreground settle when no window holds it: Windows reports none
    // for a moment while the activation passes from one window to the next.
    static constexpr Duration kForegroundSettle = std::chrono::milliseconds(10);
    static constexpr int kForegroundRereads = 3;

private:
    bool pointerInCorner();
    void checkFailSafe();
    void checkFocus();
    void checkModifiers();
    void checkClipboard();
    void checkSameClient();
    ApplicationId settledActiveApplication();

    Desktop& desktop_;
    const HeldInput& held_;
    bool focusLocked_ = false;
    ApplicationId focusOwner_ = 0;
    ApplicationId batchClient_ = 0;  // 0 until the first contact of a batch has locked the focus
    std::optional<std::string> watched_;
};

}  // namespace pakto
