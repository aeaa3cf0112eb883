#pragma once
// Which modifier keys are down, read from the server's key state (QueryKeymap) against the keyboard's
// modifier map: a key counts when the map binds it to a modifier and its keysym in the keymap says
// which one. Caps
// Lock and Num Lock are locks, not held keys, and never count.

#include <cstdint>

#include "input_watch.h"
#include "x11_connection.h"

namespace pakto {

ModifierSet modifiersInKeyState(X11Connection& connection);

// The key state and the modifier map asked for, their answers still to come: so that other readings
// can be asked for before the first answer is awaited.
struct ModifiersAsked {
    xcb_query_keymap_cookie_t keymap;
    xcb_get_modifier_mapping_cookie_t map;
    xcb_get_keyboard_mapping_cookie_t keysyms;
};
ModifiersAsked askModifiers(X11Connection& connection);
ModifierSet modifiersFrom(X11Connection& connection, ModifiersAsked asked);

// Whether the key is down in a key state read with QueryKeymap: one bit for each keycode.
inline bool isKeyDown(const std::uint8_t (&keymap)[32], KeyCode code) { return (keymap[code / 8] >> (code % 8)) & 1; }

}  // namespace pakto
