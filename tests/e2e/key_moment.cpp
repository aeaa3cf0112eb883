/*
 * Watches the X server's key state from a second thread and gives tests small actions to run at a
 * key press, plus a window that records the keys it gets. A KeyMoment starts watching when
 * constructed, acts at most once and only after arm(), and its destructor waits for the thread.
 * The helpers sync before they return, so the server has handled their requests by then.
 */
#include "key_moment.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace pakto::test {

namespace {

Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot connect to the X server");
    return display;
}

bool keyDown(Display* display, KeyCode code) {
    char keys[32];
    XQueryKeymap(display, keys);
    // The server returns 256 bits, one per key code: code 37 is bit 5 of byte 4.
    return keys[code / 8] & (1 << (code % 8));
}

}  // namespace

KeyMoment::KeyMoment(std::function<void(Display*)> act) : act_(std::move(act)) {
    thread_ = std::thread([this] { watch(); });
}

KeyMoment::~KeyMoment() {
    // The flag must come before the join, or an action that never ran would leave the loop turning
    // forever.
    stop_ = true;
    thread_.join();
}

bool KeyMoment::waitUntilActed(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!acted_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return acted_;
}

// Polled every quarter of a millisecond, longer than a round trip to a local X server and far shorter than the 0.1 s
// the tool's chord leaves between its Ctrl and its V.
void KeyMoment::watch() {
    Display* display = openDisplay();
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    bool wasDown = true;  // a Control already down when armed does not count
    while (!stop_ && !acted_) {
        const bool down = keyDown(display, control);
        if (armed_ && down && !wasDown) {
            act_(display);
            // Set only after the action returns, so waitUntilActed() reports a finished action,
            // not one just begun.
            acted_ = true;
        }
        // Until armed this stays true, so a Control held at that moment must first be seen up
        // before a press counts.
        wasDown = down || !armed_;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    XCloseDisplay(display);
}

void tapEscape(Display* display) {
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XSync(display, False);
}

void focusWindow(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void joinProgramOf(Display* display, Window of, Window window) {
    const Atom pid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    // A window without the property still yields Success, with a count of 0, hence the second
    // test.
    if (XGetWindowProperty(display, of, pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &value) !=
            Success ||
        count != 1)
        throw std::runtime_error("the window names no process");
    // Xlib hands out format 32 values as longs and expects them back the same way, so the buffer
    // passes through unconverted.
    XChangeProperty(display, window, pid, XA_CARDINAL, 32, PropModeReplace, value, 1);
    XFree(value);
    XSync(display, False);
}

KeyCountingWindow::KeyCountingWindow() : display_(openDisplay()) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 800, 300, 200, 100, 0, 0, 0xffffff);
    XStoreName(display_, window_, "another program");
    XSelectInput(display_, window_, KeyPressMask);
    XMapWindow(display_, window_);
    XSync(display_, False);
}

KeyCountingWindow::~KeyCountingWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

std::string KeyCountingWindow::pressesSoFar() {
    // Brings presses the server has already sent into the local queue; False keeps them there for
    // the loop.
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != KeyPress) continue;
        // Group 0, level 0 ignores modifiers, so a Ctrl+V is recorded as "Control_L v".
        const KeySym sym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.xkey.keycode), 0, 0);
        const char* name = XKeysymToString(sym);
        presses_ += (presses_.empty() ? "" : " ") + std::string(name ? name : "?");
    }
    return presses_;
}

}  // namespace pakto::test
