#pragma once
// The input the tool synthesizes: pointer moves, the left button and keys. A backend only does what it
// is told: what is held down is HeldInput's to know.

#include <cstdint>

#include "input_watch.h"
#include "monitor_info.h"

namespace pakto {

// Keys named by their role; each backend maps them to its own key codes of the current keymap. The
// tool's own Escape is never the user's stop (input_watch.h).
enum class Key { Control, Shift, F, V, Enter, A, Escape };

// The modifier a key of the tool's holds down while it is down, as the desktop reports it; 0 for a key
// that modifies nothing. Said here for every key, so that a chord's own modifiers are known wherever
// what is held is compared with what is down, and a new key does not build until it says its own.
constexpr ModifierSet modifierHeldBy(Key key) {
    switch (key) {
        case Key::Control: return modifier::kControl;
        case Key::Shift: return modifier::kShift;
        case Key::F:
        case Key::V:
        case Key::Enter:
        case Key::A:
        case Key::Escape: return 0;
    }
    return 0;
}

// A key or the primary button as the platform's own events name it (a key code, a virtual key with its
// scan code, a physical button), in the backend's own packing and never 0. It is asked for before the
// press, so that a process dying in the middle of a chord can send the release with no look-up left to
// do (automation/run/last_release.h).
using InputCode = std::uint32_t;

class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;

    // The code the next press of `key`, or of the primary button, sends; it throws what that press
    // would throw for a key the layout lacks.
    virtual InputCode codeOf(Key key) = 0;
    virtual InputCode codeOfLeftButton() = 0;

    virtual void movePointer(Point to) = 0;
    virtual void pressLeftButton() = 0;
    virtual void releaseLeftButton() = 0;
    virtual void pressKey(Key key) = 0;
    virtual void releaseKey(Key key) = 0;
};

}  // namespace pakto
