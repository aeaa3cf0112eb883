#pragma once
// Keysyms and key codes as the server's keymap has them at the moment of asking, read through XCB. Xlib
// keeps a copy of the keymap of its own, but renews it only from the events that it reads itself: on a
// connection whose events are read through XCB, its copy stays as it was when first read, however the
// user remaps the keyboard since.

#include <X11/Xlib.h>

#include "x11_connection.h"

namespace pakto {

// The keysym of the key's first level; NoSymbol for a key code the keyboard does not have. One round
// trip.
KeySym firstKeysymOf(X11Connection& connection, int keycode);
// The key code that carries `keysym`, searched level by level as XKeysymToKeycode does; 0 when none
// does. One round trip.
KeyCode keycodeOf(X11Connection& connection, KeySym keysym);

}  // namespace pakto
