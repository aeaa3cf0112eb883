#pragma once
// The user's tap of Esc, as a keyboard makes it: through XTEST on a connection of its own, so the
// tool sees it exactly as it sees a real key, wherever the focus is. Apart from the Qt code, whose
// names Xlib's macros would clash with.

#include <chrono>

namespace pakto::bench {

// Taps Esc on the display of DISPLAY; the time just before the press went out.
std::chrono::steady_clock::time_point tapEscapeOnTheDisplay();

}  // namespace pakto::bench
