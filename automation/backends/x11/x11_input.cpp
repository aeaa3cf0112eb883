#include "x11_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <utility>

namespace pakto {

namespace {

// XTEST presses physical buttons, and the server maps them as it maps the device's own: with a
// left-handed mapping (xmodmap's "pointer = 3 2 1", a desktop's "left-handed" switch), physical
// button 1 arrives as button 3, a right click. The primary button is the physical one that the
// mapping turns into logical button 1.
unsigned int physicalPrimaryButton(Display* display) {
    unsigned char map[256];
    const int count = XGetPointerMapping(display, map, sizeof map);
    for (int physical = 0; physical < count; ++physical)
        if (map[physical] == 1) return static_cast<unsigned int>(physical + 1);
    return 1;
}

}  // namespace

KeySym keysymFor(Key key) {
    switch (key) {
        case Key::Control: return XK_Control_L;
        case Key::Shift: return XK_Shift_L;
        case Key::F: return XK_f;
        case Key::V: return XK_v;
        case Key::A: return XK_a;
        case Key::Enter: return XK_Return;
    }
    return NoSymbol;
}

KeyCode X11Input::keycodeFor(Key key) {
    KeySym keysym = keysymFor(key);
    // Looked up on every event: the user may switch keyboard layouts while the tool runs, and the
    // code of the same key can then change.
    KeyCode code = XKeysymToKeycode(connection_.display(), keysym);
    if (code == 0) {
        const char* name = XKeysymToString(keysym);
        const std::string keyName = name ? name : "?";
        throwPlatformFailure(KeyNotInLayout{keyName}, "no key code for keysym " + keyName);
    }
    return code;
}

void X11Input::movePointer(Point to) {
    connection_.throwIfLost();
    XTestFakeMotionEvent(connection_.display(), DefaultScreen(connection_.display()), to.x, to.y, CurrentTime);
    connection_.sync(X11Action::MovePointer);
}

// Read at every press, as the user may change the mapping while the tool runs, and kept for the
// release, which must match its press.
unsigned int X11Input::setLeftButton(bool down) {
    connection_.throwIfLost();
    if (down) primaryButton_ = physicalPrimaryButton(connection_.display());
    XTestFakeButtonEvent(connection_.display(), primaryButton_, down ? True : False, CurrentTime);
    connection_.sync(down ? X11Action::PressButton : X11Action::ReleaseButton);
    return primaryButton_;
}

KeyCode X11Input::setKey(Key key, bool down) {
    connection_.throwIfLost();
    KeyCode code = keycodeFor(key);
    XTestFakeKeyEvent(connection_.display(), code, down ? True : False, CurrentTime);
    connection_.sync(down ? X11Action::PressKey : X11Action::ReleaseKey);
    return code;
}

Point X11Input::pointerPosition() {
    connection_.throwIfLost();
    Window rootReturn, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned int mask;
    XQueryPointer(connection_.display(), connection_.root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    // A pointer on another screen of the display reports False and (0,0); the tool works on the
    // default screen only, so that is as good as any answer. The reply is itself a round trip, so
    // any error of an earlier request has arrived by now and is checked without another one.
    connection_.throwIfFailed(X11Action::ReadPointer);
    return {rootX, rootY};
}

}  // namespace pakto
