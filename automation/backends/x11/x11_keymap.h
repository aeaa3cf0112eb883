#pragma once
// Keysyms and key codes as the server's keymap has them at the moment of asking, read through XCB.
// Xlib keeps a copy of the keymap of its own, but renews it only from the events that it reads itself:
// on a connection whose events are read through XCB, its copy stays as it was when first read, however
// the user remaps the keyboard or switches layouts since.

#include <X11/Xlib.h>

#include "x11_connection.h"

namespace pakto {

// The whole keymap, asked for so that other readings can go out in the same round trip.
class X11Keymap {
public:
    static xcb_get_keyboard_mapping_cookie_t ask(X11Connection& connection);
    // The answer; a refusal only means "cannot tell", and finds no key.
    X11Keymap(X11Connection& connection, xcb_get_keyboard_mapping_cookie_t asked);

    // The keysym of the key's first level; NoSymbol for a key code the keyboard does not have.
    KeySym firstKeysymOf(int keycode) const;
    // The key code that carries `keysym`, searched level by level as XKeysymToKeycode does; 0 when none
    // does.
    KeyCode keycodeOf(KeySym keysym) const;

private:
    XcbReply<xcb_get_keyboard_mapping_reply_t> rows_;
    int firstCode_ = 0;
    int codes_ = 0;
};

// Each of these asks for the keymap and waits: one round trip.
KeySym firstKeysymOf(X11Connection& connection, int keycode);
KeyCode keycodeOf(X11Connection& connection, KeySym keysym);

}  // namespace pakto
