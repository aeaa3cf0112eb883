#pragma once
// Whether the user pressed Esc since the last look, anywhere on the desktop and however short the tap.
// Reading the key state at each look would miss a tap that began and ended between two looks (a step
// can last half a second), so the watch asks the server for XInput2's raw key events: every key press
// of every device is queued on a connection of the watch's own, whose events XCB reads, and a look
// drains that queue. A server without XInput2 2.1 only gives the key state at the look. The same queue
// carries the raw button presses and motions, so that it also tells whether the user did anything at
// all since a look; the tool's own presses and motions come back in it too, and are told apart
// (x11_input_echoes.h): the tool's own Esc is no stop, as none of its own input is the user's. The
// batch's nap (x11_input_nap.h) polls the same connection, and ends when someone else's input arrives
// in it. Which key is Esc is asked of the server's keymap as it is then (x11_keymap.h).

#include <optional>

#include "input_time.h"
#include "x11_connection.h"
#include "x11_input_echoes.h"

namespace pakto {

class X11RawInputWatch {
public:
    // Opens its own connection and starts watching; throws AutomationError when there is no display.
    X11RawInputWatch();
    X11RawInputWatch(const X11RawInputWatch&) = delete;
    X11RawInputWatch& operator=(const X11RawInputWatch&) = delete;

    bool escapePressedSinceLastAsked();
    // Forgets the presses of Esc stamped before `start` (the server's time, as its input events carry
    // it) and keeps one from then on for the next look; without raw events, forgets what a look would.
    void forgetEscapeBefore(InputTime start);
    // Whether any key or button went down or the pointer moved since the last call, other than by the
    // tool's own input; true on a server without raw events.
    bool inputSinceLastAsked();
    // The tool's own input, as it goes out, before its echo can be in the queue: the echo is no input,
    // and the tool's own Esc no stop. `escape` says the key is the tool's Esc, and its release is told
    // too, for a server without raw events, where the key state is all there is to read.
    void sentKeyPress(int keycode, bool escape) {
        echoes_.sent({kKeyPress, keycode});
        ownEscapeDown_ = ownEscapeDown_ || escape;
    }
    void sentEscapeRelease() { ownEscapeDown_ = false; }
    void sentButtonPress(int button) { echoes_.sent({kButtonPress, button}); }
    void sentMotion() { echoes_.sent({kMotion, 0}); }
    // Whether an echo of the tool's own input has not come back yet, as far as the last look read.
    bool awaitsEcho() const { return echoes_.awaiting(); }
    // Whether the server sends the raw events, so that a nap (X11InputNap) wakes at the user's input.
    bool seesInput() const { return xinputOpcode_ >= 0; }
    // Reads the raw events the server has sent; whether any of them was someone else's input, or the
    // connection broke.
    bool drainRawEvents();
    // The watch's connection, readable when raw events arrive.
    int fd() const { return connection_.fileDescriptor(); }

private:
    static const int kKeyPress, kButtonPress, kMotion;

    bool heldNow();
    // Returns once every event the server sent before has come in.

    X11Connection connection_;
    int xinputOpcode_ = -1;  // -1: no raw events from this server
    // Seen in the queue and not yet asked for.
    std::optional<InputTime> escapeDownAt_;  // the last press
    bool inputSeen_ = true;
    bool ownEscapeDown_ = false;  // the tool holds Esc itself
    X11InputEchoes echoes_;
};

}  // namespace pakto
