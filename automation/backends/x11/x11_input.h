#pragma once
// Pointer and key events synthesized through XTEST, as if from the real devices: the server delivers
// them to whatever window the pointer or the focus is on, like a user's own input. Each event is
// handled by the server before the call returns, because the caller's pause starts right after and
// must be measured from the moment the event took effect.

#include <X11/Xlib.h>

#include "desktop.h"
#include "x11_connection.h"

namespace pakto {

// Keys by the keysym the current keymap binds them to.
KeySym keysymFor(Key key);

class X11Input {
public:
    explicit X11Input(X11Connection& connection) : connection_(connection) {}
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    void movePointer(Point to);
    // The primary button: the one the pointer mapping makes button 1, the left one for most users.
    // Returns the physical button it pressed or released.
    unsigned int setLeftButton(bool down);
    // Returns the key code it pressed or released.
    KeyCode setKey(Key key, bool down);
    Point pointerPosition();

private:
    KeyCode keycodeFor(Key key);

    X11Connection& connection_;
    // The physical button of the last press.
    unsigned int primaryButton_ = 1;
};

}  // namespace pakto
