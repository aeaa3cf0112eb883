/*
 * Sends one fake Esc press and release over a short-lived X connection, and returns the clock
 * reading taken before them.
 */
#include "escape_tap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pakto::bench {

std::chrono::steady_clock::time_point tapEscapeOnTheDisplay() {
    Display* display = XOpenDisplay(nullptr);
    const auto at = std::chrono::steady_clock::now();
    // Without a display nothing is tapped, yet a time still comes back.
    if (!display) return at;
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return at;
}

}  // namespace pakto::bench
