#pragma once
// Every failure of the automation reaches the caller as this one exception. The kind says why, the
// typed data what exactly (which keys were held, how the user asked to stop, what the platform could
// not do), and the detail is for developers. What the user reads is worded from the kind and the data
// in one place, by the window; no sentence for the user is written here or in a backend.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "desktop.h"
#include "platform_failure.h"

namespace pakto {

// Why a batch stopped. Each kind has its own sentence for the user; the safety guard adds kinds as it
// learns new ways in which input could reach someone the user did not mean.
enum class FailureKind {
    NotReady,          // the desktop cannot take synthesized input at all; nothing was typed (a PlatformFailure)
    Platform,          // the desktop refused or could not do what was asked (a PlatformFailure)
    FailSafe,          // the user pushed the pointer into a corner of the screen
    FocusLost,         // another application took the keyboard focus in the middle of a contact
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

// Whether the user asked for the stop (the stop button, Esc, a click on the tool, closing it, the
// corner): its box informs, where every other stop's box warns of a fault. Every kind says which here,
// with no default, so that a new kind does not build until it says too.
constexpr bool userAskedFor(FailureKind kind) {
    switch (kind) {
        case FailureKind::FailSafe:
        case FailureKind::UserStop: return true;
        case FailureKind::NotReady:
        case FailureKind::Platform:
        case FailureKind::FocusLost:
        case FailureKind::CornerAtStart:
        case FailureKind::ModifierHeld:
        case FailureKind::ClipboardChanged:
        case FailureKind::ClientGone:
        case FailureKind::NoClientAtPoint:
        case FailureKind::PasteNotRead:
        case FailureKind::ClientElevated:
        case FailureKind::SecureDesktop:
        case FailureKind::InputRefused: return false;
    }
    return false;
}

// How the user asked a batch to stop.
enum class StopSource {
    StopButton,     // the window's stop button
    Escape,         // the Esc key, pressed anywhere on the desktop
    OwnWindow,      // a click on the tool's own window, which took the keyboard focus from the client
    Closing,        // the user closed the window
    DesktopEnding,  // the desktop is ending under the tool: log-off, shutdown, the console or terminal closed, a signal
};

class AutomationError : public std::runtime_error {
public:
    AutomationError(FailureKind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}

    // What a backend could not do; `detail` says it for developers.
    static AutomationError platform(PlatformFailure failure, const std::string& detail) {
        AutomationError error(FailureKind::Platform, detail);
        error.platform_ = std::move(failure);
        return error;
    }
    static AutomationError platform(PlatformReason reason, const std::string& detail) {
        PlatformFailure failure;
        failure.reason = reason;
        return platform(std::move(failure), detail);
    }
    // The system refused synthesized input with `systemError`.
    static AutomationError inputRefused(unsigned long systemError, const std::string& detail) {
        AutomationError error(FailureKind::InputRefused, detail);
        error.platform_.systemError = systemError;
        return error;
    }
    // The same failure as another kind, with all its data: a platform failure before the first
    // event is one of readiness.
    AutomationError asKind(FailureKind kind) const {
        AutomationError error(*this);
        error.kind_ = kind;
        return error;
    }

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

    // The same stop, heard while the batch waited for the client to read the pasted `text`: the key
    // that acts on that paste did not go out.
    AutomationError heardAwaitingRead(std::string text) const {
        AutomationError error(*this);
        error.awaitedRead_ = std::move(text);
        return error;
    }

    FailureKind kind() const { return kind_; }
    // The keys the user held (ModifierHeld).
    ModifierSet heldModifiers() const { return modifiers_; }
    // How the user asked to stop (UserStop).
    StopSource stopSource() const { return source_; }
    // The text the client did not take from the clipboard (PasteNotRead), UTF-8.
    const std::string& unreadText() const { return unreadText_; }
    // The pasted text the batch waited for the client to read when the stop came; nothing when it came
    // elsewhere.
    const std::optional<std::string>& awaitedRead() const { return awaitedRead_; }
    // The window the failure is about (NoClientAtPoint, ClientGone); empty when none was there.
    const WindowDescription& window() const { return window_; }
    // What the platform could not do (Platform, NotReady), and the system's error code (InputRefused).
    const PlatformFailure& platformFailure() const { return platform_; }

private:
    FailureKind kind_;
    ModifierSet modifiers_ = 0;
    StopSource source_ = StopSource::StopButton;
    std::string unreadText_;
    std::optional<std::string> awaitedRead_;
    WindowDescription window_;
    PlatformFailure platform_;
};

}  // namespace pakto
