#pragma once
// Every failure of the automation reaches the caller as this one exception; the kind says what the
// user is told, the detail says what the platform reported.

#include <stdexcept>
#include <string>

namespace pakto {

// Why a batch stopped. Each kind has its own sentence for the user; the safety guard adds kinds as it
// learns new ways in which input could reach someone the user did not mean.
enum class FailureKind {
    NotReady,     // the desktop cannot take synthesized input at all; nothing was typed
    Platform,     // the desktop refused or could not do what was asked
    FailSafe,     // the user pushed the pointer into a corner of the screen
    FocusLost,    // another application took the keyboard focus in the middle of a contact
    CornerAtStart,     // the pointer was already in a corner when the batch was to start; nothing was typed
    ModifierHeld,      // the user holds a modifier key that would change the tool's keys; the detail names it
    ClipboardChanged,  // another program wrote the clipboard between a paste and the key that acts on it
    ClientGone,        // a later contact's click brought forward another application than the first one's
};

class AutomationError : public std::runtime_error {
public:
    AutomationError(FailureKind kind, const std::string& detail)
        : std::runtime_error(detail), kind_(kind) {}
    FailureKind kind() const { return kind_; }

private:
    FailureKind kind_;
};

}  // namespace pakto
