#pragma once
// Pointer and key events synthesized through XTEST, as if from the real devices: the server delivers
// them to whatever window the pointer or the focus is on, like a user's own input. An event goes out
// without a round trip of its own: the server handles one connection's requests in order, so the
// reading that comes before every press and every move (the guard's) is answered only once the events
// before it have been handled, and its answer brings their refusals with it. A round trip costs a
// sleep and a wake-up of the batch's thread, most of its processor time; the pauses keep their length
// all the same, as they run on the timeline's deadlines, not from the moment a call returns. The
// release that lets go of the last held key or button waits for the server, so a chord or a click is
// known to have been taken when it ends, however long before the next reading.

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "point.h"
#include "synthetic_input.h"
#include "x11_connection.h"

namespace pakto {

// Keys by the keysym the current keymap binds them to.
KeySym keysymFor(Key key);

class X11Input {
public:
    explicit X11Input(X11Connection& connection) : connection_(connection) {}
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    void movePointer(Point to);
    // The primary button: the one the pointer mapping makes button 1, the left one for most users.
    // Returns the physical button it pressed or released.
    unsigned int setLeftButton(bool down);
    // Returns the key code it pressed or released: a release, the one its press went to.
    KeyCode setKey(Key key, bool down);
    // The key code `key` has in the current keymap; throws KeyNotInLayout when it has none.
    KeyCode keycodeFor(Key key);
    // The physical button the pointer mapping makes the primary one now.
    unsigned int primaryButton();
    Point pointerPosition();
    // The same reading asked for, and its answer awaited later, so that others can go with it.
    xcb_query_pointer_cookie_t askPointer();
    Point pointerFrom(xcb_query_pointer_cookie_t asked);
    // Throws the refusal of an event that went out since the last reading, as for the event's own
    // action. Right after a reading on the connection has had its answer, this waits for nothing.
    void throwIfEventRefused();
    // Waits until the server has handled every event sent, then throws as above.
    void answerSent();

private:
    struct Unanswered {
        xcb_void_cookie_t cookie;
        X11Action action;
    };
    // So many events in a row with no reading between are answered with a round trip.
    static constexpr std::size_t kMostUnanswered = 8;

    // One XTEST event of core `type` (a key's or a button's `detail`, a motion's point), sent at once;
    // with `answerNow` the server has handled it when this returns, and a refusal is thrown as for
    // `action`.
    void fake(std::uint8_t type, std::uint8_t detail, Point at, X11Action action, bool answerNow);
    // A press counts up, a release down; the release that comes to none is answered at once.
    bool releasesTheLast(bool down);
    // The code the key was pressed with; where the keymap has it now for a key not pressed.
    KeyCode pressedCodeOf(Key key);

    X11Connection& connection_;
    // The physical button of the last press.
    unsigned int primaryButton_ = 1;
    // The code of each key pressed and not yet released.
    std::map<Key, KeyCode> pressedCodes_;
    std::vector<Unanswered> unanswered_;
    int held_ = 0;
};

}  // namespace pakto
