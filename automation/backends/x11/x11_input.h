#pragma once
// Pointer and key events synthesized through XTEST, as if from the real devices: the server delivers
// them to whatever window the pointer or the focus is on, like a user's own input. Each event is
// handled by the server before the call returns, because the caller's pause starts right after and
// must be measured from the moment the event took effect.

#include <X11/Xlib.h>

#include <cstdint>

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
    // The same reading asked for, and its answer awaited later, so that others can go with it.
    xcb_query_pointer_cookie_t askPointer();
    Point pointerFrom(xcb_query_pointer_cookie_t asked);

private:
    KeyCode keycodeFor(Key key);
    // One XTEST event of core `type` (a key's or a button's `detail`, a motion's point), handled by the
    // server when this returns; a refusal is thrown as for `action`.
    void fake(std::uint8_t type, std::uint8_t detail, Point at, X11Action action);

    X11Connection& connection_;
    // The physical button of the last press.
    unsigned int primaryButton_ = 1;
};

}  // namespace pakto
