#pragma once
// Reads from the X server which keys and pointer buttons are down right now, so a test can show that
// a stopped batch left nothing held (a held Ctrl would turn the user's next keys into shortcuts).

#include <string>

namespace pakto::test {

// Empty when nothing is down; otherwise names what is, e.g. "keycode 37, button 1".
std::string heldKeysAndButtons();

}  // namespace pakto::test
