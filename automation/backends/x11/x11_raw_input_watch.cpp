#include "x11_raw_input_watch.h"

#include <X11/keysym.h>
#include <xcb/xinput.h>

#include <cstdint>
#include <utility>

#include "x11_keymap.h"
#include "x11_modifiers.h"

namespace pakto {

namespace {

// The XInput2 major opcode, or -1 when the server cannot send raw events to every client alike (from
// 2.1 on they reach a client whatever grab another holds).
int rawEventsOpcode(X11Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    const xcb_query_extension_reply_t* extension = connection.extension(xcb_input_id);
    if (!extension) return -1;
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), &refusal));
    connection.check(refusal, X11Action::WatchEscape);
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1))
        return -1;
    return extension->major_opcode;
}

void selectRawInput(X11Connection& connection) {
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
               XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
    connection.check(xcb_input_xi_select_events_checked(connection.xcb(), static_cast<xcb_window_t>(connection.root()),
                                                        1, &mask.head),
                     X11Action::WatchEscape);
}

}  // namespace

const int X11RawInputWatch::kKeyPress = XCB_INPUT_RAW_KEY_PRESS;
const int X11RawInputWatch::kButtonPress = XCB_INPUT_RAW_BUTTON_PRESS;
const int X11RawInputWatch::kMotion = XCB_INPUT_RAW_MOTION;

// The selection is checked, so presses from its answer on are queued; nothing before counts.
X11RawInputWatch::X11RawInputWatch() : connection_(X11Connection::open()) {
    xinputOpcode_ = rawEventsOpcode(connection_);
    if (xinputOpcode_ >= 0) selectRawInput(connection_);
}

bool X11RawInputWatch::escapePressedSinceLastAsked() {
    connection_.throwIfLost();
    if (xinputOpcode_ < 0) return heldNow();
    drainRawEvents();
    connection_.throwIfLost();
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
    connection_.throwIfLost();
    if (escapeDownAt_ && inputCameBefore(*escapeDownAt_, start)) escapeDownAt_.reset();
}

// The executor looks for Esc at every look, just before it asks this: the queue says it, with what came
// since. An own event whose echo has not come yet is waited for with a round trip, as it could otherwise
// hide the next event of the same kind that someone else makes. A broken connection tells nothing of
// the user, and is thrown.
bool X11RawInputWatch::inputSinceLastAsked() {
    if (xinputOpcode_ < 0) return true;
    drainRawEvents();
    connection_.throwIfLost();
    if (echoes_.awaiting()) {
        connection_.awaitServer();
        drainRawEvents();
        if (echoes_.awaiting()) {
            echoes_.forget();
            inputSeen_ = true;
        }
    }
    return std::exchange(inputSeen_, false);
}

// Reads only what the server has already sent, without a round trip: a look costs next to nothing.
// Someone else's key press alone asks the server for its keysym, as the keymap is at that moment. Each
// event comes twice, from the device itself and again from the master device it is attached to; only
// the device's own is matched, so that each event counts once. A broken connection counts as input: a nap
// ends at it, and the look after the nap throws it.
bool X11RawInputWatch::drainRawEvents() {
    bool found = false;
    for (XcbEvent event = connection_.nextEvent(); event; event = connection_.nextEvent()) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        if ((generic->response_type & 0x7f) != XCB_GE_GENERIC || generic->extension != xinputOpcode_) continue;
        // The raw key press, button press and motion share this layout.
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
        const RawInput input{raw->event_type, static_cast<int>(raw->detail)};
        // The echo of the tool's own Esc is the tool's, as every echo is: no stop of the user's.
        const bool others = raw->deviceid == raw->sourceid && !echoes_.isEcho(input);
        if (others && input.type == kKeyPress && firstKeysymOf(connection_, input.detail) == XK_Escape)
            escapeDownAt_ = static_cast<InputTime>(raw->time);
        inputSeen_ = inputSeen_ || others;
        found = found || others;
    }
    return found || connection_.lost();
}

// An Esc the tool holds itself is down in the key state too, and nobody's stop.
bool X11RawInputWatch::heldNow() {
    if (ownEscapeDown_) return false;
    xcb_connection_t* c = connection_.xcb();
    const xcb_query_keymap_cookie_t asked = xcb_query_keymap(c);
    const KeyCode code = keycodeOf(connection_, XK_Escape);
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_query_keymap_reply_t> keys(xcb_query_keymap_reply(c, asked, &refusal));
    connection_.check(refusal, X11Action::ReadKeyboard);
    return keys && code != 0 && isKeyDown(keys->keys, code);
}

}  // namespace pakto
