#include "x11_escape_watch.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include "x11_modifiers.h"

namespace pakto {

namespace {

// The XInput2 major opcode, or -1 when the server cannot send raw events to every client alike (from
// 2.1 on they reach a client whatever grab another holds).
int rawEventsOpcode(Display* display) {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return -1;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) return -1;
    return opcode;
}

void selectRawKeyPresses(Display* display) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
}

// By the keysym of the key's first level, so that a remapped keyboard is read as it is now.
bool isEscape(Display* display, int keycode) {
    return keycode > 0 && keycode < 256 &&
           XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0) == XK_Escape;
}

}  // namespace

X11EscapeWatch::X11EscapeWatch() : connection_(X11Connection::open()) {
    Display* display = connection_.display();
    xinputOpcode_ = rawEventsOpcode(display);
    if (xinputOpcode_ >= 0) selectRawKeyPresses(display);
    // Presses from here on are queued; nothing before counts.
    connection_.sync(X11Action::WatchEscape);
}

bool X11EscapeWatch::pressedSinceLastAsked() {
    connection_.throwIfLost();
    if (xinputOpcode_ < 0) return heldNow();
    return drainRawPresses();
}

// Reads only what the server has already sent: no round trip, so a look costs next to nothing.
bool X11EscapeWatch::drainRawPresses() {
    Display* display = connection_.display();
    bool pressed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_) continue;
        if (!XGetEventData(display, cookie)) continue;
        if (cookie->evtype == XI_RawKeyPress)
            pressed = pressed || isEscape(display, static_cast<XIRawEvent*>(cookie->data)->detail);
        XFreeEventData(display, cookie);
    }
    return pressed;
}

bool X11EscapeWatch::heldNow() {
    Display* display = connection_.display();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    connection_.throwIfFailed(X11Action::ReadKeyboard);
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    return code != 0 && isKeyDown(keys, code);
}

}  // namespace pakto
