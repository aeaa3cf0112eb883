#include "x11_input.h"

#include <X11/keysym.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "x11_keymap.h"

namespace pakto {

namespace {

// XTEST presses physical buttons, and the server maps them as it maps the device's own: with a
// left-handed mapping (xmodmap's "pointer = 3 2 1", a desktop's "left-handed" switch), physical
// button 1 arrives as button 3, a right click. The primary button is the physical one that the
// mapping turns into logical button 1. The mapping is read for a press, and its refusal is one.
unsigned int physicalPrimaryButton(X11Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_get_pointer_mapping_reply_t> mapping(
        xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), &refusal));
    connection.check(refusal, X11Action::PressButton);
    if (!mapping) return 1;
    const std::uint8_t* map = xcb_get_pointer_mapping_map(mapping.get());
    const int count = xcb_get_pointer_mapping_map_length(mapping.get());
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
        case Key::Escape: return XK_Escape;
    }
    return NoSymbol;
}

KeyCode X11Input::keycodeFor(Key key) {
    KeySym keysym = keysymFor(key);
    // Asked of the server on every event: the user may switch keyboard layouts while the tool runs,
    // and the code of the same key can then change.
    KeyCode code = keycodeOf(connection_, keysym);
    if (code == 0) {
        const char* name = XKeysymToString(keysym);
        const std::string keyName = name ? name : "?";
        throwPlatformFailure(KeyNotInLayout{keyName}, "no key code for keysym " + keyName);
    }
    return code;
}

void X11Input::movePointer(Point to) { fake(XCB_MOTION_NOTIFY, 0, to, X11Action::MovePointer, false); }

void X11Input::fake(std::uint8_t type, std::uint8_t detail, Point at, X11Action action, bool answerNow) {
    connection_.throwIfLost();
    xcb_connection_t* c = connection_.xcb();
    const xcb_window_t root = type == XCB_MOTION_NOTIFY ? static_cast<xcb_window_t>(connection_.root()) : XCB_NONE;
    const xcb_void_cookie_t sent = xcb_test_fake_input_checked(
        c, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), 0);
    unanswered_.push_back({sent, action});
    if (!answerNow && unanswered_.size() < kMostUnanswered) {
        xcb_flush(c);
        connection_.throwIfLost();
        return;
    }
    answerSent();
}

// The round trip goes out in the same write as an event not yet flushed: when its answer comes, the
// server has handled every event before it, and their refusals have come first.
void X11Input::answerSent() {
    if (unanswered_.empty()) return;
    connection_.awaitServer();
    throwIfEventRefused();
}

// Every event is checked, the first refusal thrown: a check whose answer has come frees what XCB keeps.
void X11Input::throwIfEventRefused() {
    if (unanswered_.empty()) return;
    xcb_connection_t* c = connection_.xcb();
    xcb_generic_error_t* first = nullptr;
    X11Action firstAction{};
    for (const Unanswered& event : std::exchange(unanswered_, {})) {
        xcb_generic_error_t* error = xcb_request_check(c, event.cookie);
        if (!error) continue;
        if (first) {
            std::free(error);
            continue;
        }
        first = error;
        firstAction = event.action;
    }
    connection_.check(first, firstAction);
}

bool X11Input::releasesTheLast(bool down) {
    if (down) {
        ++held_;
        return false;
    }
    held_ = held_ > 0 ? held_ - 1 : 0;
    return held_ == 0;
}

unsigned int X11Input::primaryButton() {
    connection_.throwIfLost();
    return physicalPrimaryButton(connection_);
}

// Read at every press, as the user may change the mapping while the tool runs, and kept for the
// release, which must match its press.
unsigned int X11Input::setLeftButton(bool down) {
    connection_.throwIfLost();
    if (down) primaryButton_ = physicalPrimaryButton(connection_);
    fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(primaryButton_), {},
         down ? X11Action::PressButton : X11Action::ReleaseButton, releasesTheLast(down));
    return primaryButton_;
}

// A press goes where the keymap has the key now; its release goes to the same code, as a layout
// switched in between may have moved the key's keysym, and the key pressed would stay down. The code
// is kept from before the press goes out until its release has.
KeyCode X11Input::setKey(Key key, bool down) {
    connection_.throwIfLost();
    const KeyCode code = down ? keycodeFor(key) : pressedCodeOf(key);
    if (down) pressedCodes_[key] = code;
    fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, {}, down ? X11Action::PressKey : X11Action::ReleaseKey,
         releasesTheLast(down));
    if (!down) pressedCodes_.erase(key);
    return code;
}

KeyCode X11Input::pressedCodeOf(Key key) {
    const auto pressed = pressedCodes_.find(key);
    return pressed != pressedCodes_.end() ? pressed->second : keycodeFor(key);
}

Point X11Input::pointerPosition() {
    connection_.throwIfLost();
    return pointerFrom(askPointer());
}

xcb_query_pointer_cookie_t X11Input::askPointer() {
    return xcb_query_pointer(connection_.xcb(), static_cast<xcb_window_t>(connection_.root()));
}

// A pointer on another screen of the display reports its place on that screen's root; the tool works
// on the default screen only, so that is as good as any answer. The reply is itself a round trip, so
// any error of an earlier request has arrived by now and is checked without another one.
Point X11Input::pointerFrom(xcb_query_pointer_cookie_t asked) {
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(connection_.xcb(), asked, &error));
    throwIfEventRefused();
    connection_.check(error, X11Action::ReadPointer);
    if (!pointer) return {};
    return {pointer->root_x, pointer->root_y};
}

}  // namespace pakto
