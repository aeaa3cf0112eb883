#pragma once
// Which modifier keys are down, read from the server's key state (XQueryKeymap) against the keyboard's
// modifier map: a key counts when the map binds it to a modifier and its keysym says which one. Caps
// Lock and Num Lock are locks, not held keys, and never count.

#include "desktop.h"
#include "x11_connection.h"

namespace pakto {

ModifierSet modifiersDown(X11Connection& connection);

}  // namespace pakto
