#pragma once
// Every failure of the automation reaches the caller as this one exception. The kind says why, the
// typed data what exactly (which keys were held, how the user asked to stop), and the detail what the
// platform reported. What the user reads is worded from them in one place, by the window.

#include <stdexcept>
#include <string>
#include <utility>

#include "desktop.h"

namespace pakto {

// Why a batch stopped. Each kind has its own sentence for the user; the safety guard adds kinds as it
// learns new ways in which input could reach someone the user did not mean.
enum class FailureKind {
    NotReady,     // the desktop cannot take synthesized input at all; nothing was typed
    Platform,     // the desktop refused or could not do what was asked
    FailSafe,     // the user pushed the pointer into a corner of the screen
    FocusLost,    // another application took the keyboard focus in the middle of a contact
    CornerAtStart,     // the pointer was already in a corner when the batch was to start; nothing was typed
    ModifierHeld,      // the user holds a modifier key that would change the tool's keys
    ClipboardChanged,  // another program wrote the clipboard between a paste and the key that acts on it
    ClientGone,        // a contact's click brought forward another window than the batch's client window
    NoClientAtPoint,   // before the first click, the tool itself, the desktop or nothing lay at the client's point
    UserStop,          // the user asked the batch to stop; the source says how
    PasteNotRead,      // the client did not read a pasted text within the limit after its Ctrl+V
    ClientElevated,    // the client's window belongs to a program with more rights, which takes no input from us
    SecureDesktop,     // the screen is locked, or a UAC prompt or the Ctrl+Alt+Del screen is up
    InputRefused,      // the system took fewer synthesized events than it was given, for another reason
};

// How the user asked a batch to stop.
enum class StopSource {
    StopButton,  // the window's 「停止发送」
    Escape,      // the Esc key, pressed anywhere on the desktop
    OwnWindow,   // a click on the tool's own window, which took the keyboard focus from the client
    Closing,     // the user closed the window
};

class AutomationError : public std::runtime_error {
public:
    AutomationError(FailureKind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}

    static AutomationError modifiersHeld(ModifierSet keys) {
        AutomationError error(FailureKind::ModifierHeld, "modifier keys held");
        error.modifiers_ = keys;
        return error;
    }
    // `window` is the one the kind is about: what lay at the client's point, what came forward.
    static AutomationError aboutWindow(FailureKind kind, const std::string& detail, WindowDescription window) {
        AutomationError error(kind, detail);
        error.window_ = std::move(window);
        return error;
    }
    static AutomationError userStop(StopSource source) {
        AutomationError error(FailureKind::UserStop, "stopped by the user");
        error.source_ = source;
        return error;
    }

    static AutomationError pasteNotRead(std::string text) {
        AutomationError error(FailureKind::PasteNotRead, "the client did not read the pasted text");
        error.unreadText_ = std::move(text);
        return error;
    }

    FailureKind kind() const { return kind_; }
    // The keys the user held (ModifierHeld).
    ModifierSet heldModifiers() const { return modifiers_; }
    // How the user asked to stop (UserStop).
    StopSource stopSource() const { return source_; }
    // The text the client did not take from the clipboard (PasteNotRead), UTF-8.
    const std::string& unreadText() const { return unreadText_; }
    // The window the failure is about (NoClientAtPoint, ClientGone); empty when none was there.
    const WindowDescription& window() const { return window_; }

private:
    FailureKind kind_;
    ModifierSet modifiers_ = 0;
    StopSource source_ = StopSource::StopButton;
    std::string unreadText_;
    WindowDescription window_;
};

}  // namespace pakto
