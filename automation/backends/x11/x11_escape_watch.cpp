#include "x11_escape_watch.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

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

void selectRawInput(Display* display) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawMotion);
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
    if (xinputOpcode_ >= 0) selectRawInput(display);
    // Presses from here on are queued; nothing before counts.
    connection_.sync(X11Action::WatchEscape);
}

bool X11EscapeWatch::pressedSinceLastAsked() {
    connection_.throwIfLost();
    if (xinputOpcode_ < 0) return heldNow();
    drainRawEvents();
    return std::exchange(escapeSeen_, false);
}

// The executor looks for Esc at every look, just before it asks this: the queue it drained then says it.
bool X11EscapeWatch::inputSinceLastAsked() {
    if (xinputOpcode_ < 0) return true;
    return std::exchange(inputSeen_, false);
}

// Events that Xlib has already read off the socket would not make it readable again: they wake at once.
void X11EscapeWatch::napUntil(std::chrono::steady_clock::time_point until, int wakeFd) {
    Display* display = connection_.display();
    if (XEventsQueued(display, QueuedAlready) > 0) return;
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    const timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                           static_cast<long>(left.count() % 1000000000)};
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // An interrupted nap only ends early: the waiter looks and naps on.
    if (ppoll(fds, wakeFd >= 0 ? 2 : 1, &timeout, nullptr) <= 0) return;
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        (void)!read(wakeFd, &count, sizeof count);
    }
}

// Reads only what the server has already sent: no round trip, so a look costs next to nothing.
void X11EscapeWatch::drainRawEvents() {
    Display* display = connection_.display();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_) continue;
        inputSeen_ = true;
        if (cookie->evtype != XI_RawKeyPress || !XGetEventData(display, cookie)) continue;
        escapeSeen_ = escapeSeen_ || isEscape(display, static_cast<XIRawEvent*>(cookie->data)->detail);
        XFreeEventData(display, cookie);
    }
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
