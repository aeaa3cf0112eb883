#include "x11_raw_input_watch.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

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

const int X11RawInputWatch::kKeyPress = XI_RawKeyPress;
const int X11RawInputWatch::kButtonPress = XI_RawButtonPress;
const int X11RawInputWatch::kMotion = XI_RawMotion;

X11RawInputWatch::X11RawInputWatch() : connection_(X11Connection::open()) {
    Display* display = connection_.display();
    xinputOpcode_ = rawEventsOpcode(display);
    if (xinputOpcode_ >= 0) selectRawInput(display);
    // Presses from here on are queued; nothing before counts.
    connection_.sync(X11Action::WatchEscape);
}

bool X11RawInputWatch::escapePressedSinceLastAsked() {
    connection_.throwIfLost();
    if (xinputOpcode_ < 0) return heldNow();
    drainRawEvents();
    return std::exchange(escapeDownAt_, std::nullopt).has_value();
}

// The last press alone tells: if it came before the start, so did every other.
void X11RawInputWatch::forgetEscapeBefore(InputTime start) {
    connection_.throwIfLost();
    if (xinputOpcode_ < 0) {
        heldNow();
        return;
    }
    drainRawEvents();
    if (escapeDownAt_ && inputCameBefore(*escapeDownAt_, start)) escapeDownAt_.reset();
}

// The executor looks for Esc at every look, just before it asks this: the queue it drained then says it.
// An own event whose echo has not come yet is waited for with a round trip, as it could otherwise hide
// the next event of the same kind that someone else makes.
bool X11RawInputWatch::inputSinceLastAsked() {
    if (xinputOpcode_ < 0) return true;
    if (echoes_.awaiting()) {
        connection_.sync(X11Action::WatchEscape);
        drainRawEvents();
        if (echoes_.awaiting()) {
            echoes_.forget();
            inputSeen_ = true;
        }
    }
    return std::exchange(inputSeen_, false);
}

// Reads only what the server has already sent: no round trip, and one read of the socket, so a look
// costs next to nothing. Each event comes twice, from the device itself and again from the master
// device it is attached to; only the device's own is matched, so that each event counts once.
bool X11RawInputWatch::drainRawEvents() {
    Display* display = connection_.display();
    bool found = false;
    for (int queued = XPending(display); queued > 0; queued = XEventsQueued(display, QueuedAlready)) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_) continue;
        if (!XGetEventData(display, cookie)) {
            inputSeen_ = found = true;
            continue;
        }
        const auto* raw = static_cast<XIRawEvent*>(cookie->data);
        // The echo of the tool's own Esc is the tool's, as every echo is: no stop of the user's.
        const bool others = raw->deviceid == raw->sourceid && !echoes_.isEcho({raw->evtype, raw->detail});
        const bool escape = others && raw->evtype == XI_RawKeyPress && isEscape(display, raw->detail);
        // The server's time is a 32-bit count of milliseconds, which Xlib carries in a long.
        if (escape) escapeDownAt_ = static_cast<InputTime>(raw->time);
        inputSeen_ = inputSeen_ || others;
        found = found || others;
        XFreeEventData(display, cookie);
    }
    return found;
}

// An Esc the tool holds itself is down in the key state too, and nobody's stop.
bool X11RawInputWatch::heldNow() {
    if (ownEscapeDown_) return false;
    Display* display = connection_.display();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    connection_.throwIfFailed(X11Action::ReadKeyboard);
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    return code != 0 && isKeyDown(keys, code);
}

}  // namespace pakto
