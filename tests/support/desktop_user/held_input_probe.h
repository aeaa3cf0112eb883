#pragma once
// Reads from the X server which keys and pointer buttons are down right now, so a test can show that
// a stopped batch left nothing held (a held Ctrl would turn the user's next keys into shortcuts).

#include <string>

typedef struct _XDisplay Display;

namespace pakto::test {

// Empty when nothing is down; otherwise names what is, e.g. "keycode 37, button 1".
std::string heldKeysAndButtons();
// The same, asked over a connection of the caller's.
std::string heldKeysAndButtons(Display* display);

}  // namespace pakto::test
