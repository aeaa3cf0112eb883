#pragma once
// The input the tool synthesizes: pointer moves, the left button and keys. A backend only does what it
// is told: what is held down is HeldInput's to know.

#include "input_watch.h"
#include "monitor_info.h"

namespace pakto {

// Keys named by their role; each backend maps them to its own key codes of the current keymap.
enum class Key { Control, Shift, F, V, Enter, A };

// The modifier a key of the tool's holds down while it is down, as the desktop reports it; 0 for a key
// that modifies nothing. Said here for every key, so that a chord's own modifiers are known wherever
// what is held is compared with what is down, and a new key does not build until it says its own.
constexpr ModifierSet modifierOf(Key key) {
    switch (key) {
        case Key::Control: return modifier::kControl;
        case Key::Shift: return modifier::kShift;
        case Key::F:
        case Key::V:
        case Key::Enter:
        case Key::A: return 0;
    }
    return 0;
}

class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;

    virtual void movePointer(Point to) = 0;
    virtual void pressLeftButton() = 0;
    virtual void releaseLeftButton() = 0;
    virtual void pressKey(Key key) = 0;
    virtual void releaseKey(Key key) = 0;
};

}  // namespace pakto
