/*
 * Joins two readings from the X server, the keymap and then the pointer's button mask, into one
 * comma-separated string. The overload without a parameter opens a connection just for the call
 * and throws if there is none.
 */
#include "held_input_probe.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace pakto::test {

std::string heldKeysAndButtons() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot connect to the X server");
    const std::string held = heldKeysAndButtons(display);
    XCloseDisplay(display);
    return held;
}

std::string heldKeysAndButtons(Display* display) {
    std::string held;
    auto add = [&held](const std::string& what) { held += (held.empty() ? "" : ", ") + what; };

    // One bit per keycode: keycode 37 is bit 5 of byte 4.
    char keys[32];
    XQueryKeymap(display, keys);
    for (int code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8))) add("keycode " + std::to_string(code));

    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    // The mask also carries modifiers such as Shift, so the button bits are picked out.
    const unsigned int buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
    for (int i = 0; i < 5; ++i)
        if (mask & buttons[i]) add("button " + std::to_string(i + 1));
    return held;
}

}  // namespace pakto::test
