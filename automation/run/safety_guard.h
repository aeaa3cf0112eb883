#pragma once
// The checks that stop a batch before input could reach someone the user did not mean, or reach them
// changed: the fail-safe corner (the user's own stop), the focus guard (every key of a contact goes to
// the window its click brought forward), the modifier keys the user holds (Shift would turn
// Ctrl+Enter into another chord) and the clipboard watch (from a clipboard write to the key that acts
// on the paste, the clipboard must still hold the tool's text). The step executor alone calls them,
// before every key press (inside a chord too: before its V as well as its Ctrl), before a click and
// between the moves of a glide; a chord cut short lets go of what it holds. Each check throws
// AutomationError with the kind the user is told and the data that explains it; the window words it.

#include <optional>
#include <string>

#include "clipboard.h"
#include "clock.h"
#include "input_watch.h"
#include "key_checks.h"
#include "monitor_info.h"
#include "pasted.h"
#include "synthetic_input.h"
#include "window_info.h"

namespace pakto {

class AutomationError;
class HeldInput;

class SafetyGuard {
public:
    // What of the desktop the guard reads: it sends nothing, and sleeps only to let the foreground
    // settle.
    struct Readings {
        MonitorInfo& monitors;
        InputWatch& watch;
        WindowInfo& windows;
        Clipboard& clipboard;
        Clock& clock;
        KeyCheckReading& together;
    };

    SafetyGuard(const Readings& desktop, const HeldInput& held)
        : monitors_(desktop.monitors), watch_(desktop.watch), windows_(desktop.windows), clipboard_(desktop.clipboard),
          clock_(desktop.clock), together_(desktop.together), held_(held) {}

    // Before the first event of a batch: a pointer already in a corner means the batch never starts,
    // unless it `movedSinceTheStart` from elsewhere, which is the user's stop. The batch's client is
    // learnt afresh by its first contact.
    void beforeStart(bool movedSinceTheStart);
    // Before the glide toward a click starts: a window of a program with more rights at the point
    // would take none of the tool's events, click included.
    void beforeClickAt(Point target);
    // Before a pointer move starts, between its steps, and before its click.
    void beforePointer();
    // Before every key press, the first of a chord and each one after it: what the chord holds so far
    // is read from the record of held input.
    void beforeKeys();
    // Now and then while a chord holds keys, between the presses: the checks that only a look can tell
    // (the corner, the focus, the user's modifiers), so that a key held meanwhile is let go of at once;
    // made when the desktop saw input since the last look, or cannot tell.
    void whileHolding();

    // After beforeStart, before the first click: the top-level window at `p` is read without clicking
    // and becomes the batch's client window, the one the user arranged there. The tool's own window,
    // the desktop or a taskbar, or no window at all there refuse the batch (NoClientAtPoint) before
    // anything is typed.
    void expectClientAt(Point p);
    // The batch's client window as the user is told of it; empty before expectClientAt.
    const WindowDescription& client() const { return client_; }

    // From now on every key must go to the application that owns the active window now; the lock is
    // checked at once, so a click that brought no window or the tool itself forward stops there. The
    // tool's own window coming forward later in the turn is the user's stop (UserStop, OwnWindow).
    // Every lock of a batch must find the client window in front, not only its application: another
    // window of the same program (a chat of its own, a dialog, a login window) would take every key
    // of the contact. From the lock on, every key must reach the client window itself, but from
    // allowSearchPopUp to lockToClientWindow.
    void lockFocusToActiveApplication();
    // The search's Ctrl+F went out: until lockToClientWindow the focus may move among the client's own
    // windows, as the search shows its hits in a pop-up of its own.
    void allowSearchPopUp() { windowLocked_ = false; }
    // The chat is open: until the turn ends or the next click locks the focus afresh, every key must
    // reach the client window itself. Any other window holding the focus then (a dialog or notice of
    // the client's, a chat of its own) stops the batch before the key (OtherWindowFocused), naming that
    // window. It narrows the focus lock: keys sent with no lock are held to no window.
    void lockToClientWindow() {
        windowLocked_ = true;
        chatOpen_ = true;
    }

    // `pasted` was just put on the clipboard: until endClipboardWatch, every key checks that the
    // clipboard still holds it.
    void watchClipboard(const Pasted& pasted) { watched_ = pasted; }
    // The key that acts on the paste went out; what the clipboard holds from now on is no longer typed.
    void endClipboardWatch() { watched_.reset(); }
    // Between a clipboard write and the key that acts on its paste: what was written; nothing otherwise.
    const std::optional<Pasted>& clipboardWatched() const { return watched_; }

    // The end of a contact's turn: the next contact locks the focus afresh, and no watch carries over.
    void endContactTurn();

    // How long the guard lets the foreground settle when no window holds it: Windows reports none
    // for a moment while the activation passes from one window to the next.
    static constexpr Duration kForegroundSettle = std::chrono::milliseconds(10);
    static constexpr int kForegroundRereads = 3;

private:
    bool pointerInCorner();
    bool inCorner(Point pointer);
    void checkFailSafe();
    void checkCorner(Point pointer);
    // The checks before a key, from readings asked for together; `withClipboard` where the watched
    // clipboard is checked too.
    void checkKeyReadings(bool withClipboard);
    void checkFocus();
    void checkFocusOf(ApplicationId active);
    void checkModifiers(ModifierSet down);
    void checkClipboard(bool stillOurs);
    void checkSameClient();
    void checkClientWindow();
    // The window in front must be the client window: where it is another, it is read again while the
    // foreground settles, as a pop-up may still be handing the focus back. True when it was read again.
    bool checkFocusedWindow();
    void noteSearchWindow();
    AutomationError clientGone(const std::string& detail);
    ApplicationId settledActiveApplication() { return settled(windows_.activeApplication()); }
    // `active` as read, or where no window held the foreground, as read again until one does.
    ApplicationId settled(ApplicationId active);

    MonitorInfo& monitors_;
    InputWatch& watch_;
    WindowInfo& windows_;
    Clipboard& clipboard_;
    Clock& clock_;
    KeyCheckReading& together_;
    const HeldInput& held_;
    bool focusLocked_ = false;
    bool windowLocked_ = false;
    bool chatOpen_ = false;      // from lockToClientWindow to the next lock or the turn's end
    WindowId searchWindow_ = 0;  // another window of the client's that held the focus at a key of the search
    ApplicationId focusOwner_ = 0;
    ApplicationId batchClient_ = 0;  // 0 until the first contact of a batch has locked the focus
    WindowId clientWindow_ = 0;      // 0 until named at the client's point or learnt by the first lock
    WindowDescription client_;
    std::optional<Pasted> watched_;
};

}  // namespace pakto
