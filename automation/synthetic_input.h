#pragma once
// The input the tool synthesizes: pointer moves, the left button and keys. A backend only does what it
// is told: what is held down is HeldInput's to know.

#include "monitor_info.h"

namespace pakto {

// Keys named by their role; each backend maps them to its own key codes of the current keymap.
enum class Key { Control, F, V, Enter, A };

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
