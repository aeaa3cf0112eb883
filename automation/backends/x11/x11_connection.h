#pragma once
// One X connection used by one thread only. Xlib opens it, and every request, reply, refusal and event
// after that goes through XCB on the same socket, so what the server says reaches the tool one way:
// check() waits for a request's answer and throws a refusal as an AutomationError for the action the
// request was made for. Xlib's reaction to a lost connection ends the process (its handler calls
// exit()), which would close the tool with no word to the user in the middle of a batch; here a lost
// connection marks the connection dead instead, and every later call on it throws.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform_failure.h"

namespace pakto {

// A reply read through XCB, freed as XCB asks.
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using XcbReply = std::unique_ptr<Reply, XcbFree>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

class X11Connection {
public:
    // Opens the display named by DISPLAY. Throws AutomationError (Platform) with the reason when there
    // is none, it cannot be reached, it cannot synthesize input, or the session is Wayland.
    static X11Connection open();

    X11Connection(X11Connection&& other) noexcept;
    X11Connection& operator=(X11Connection&&) = delete;
    X11Connection(const X11Connection&) = delete;
    ~X11Connection();

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    Atom atom(const char* name);
    // A window never mapped, that only owns or asks for selections and hears its own property changes.
    Window createHiddenWindow();

    // Throws when the connection is gone, whether Xlib or XCB saw it break first; an XCB break marks
    // the connection lost.
    void throwIfLost() const;
    bool lost() const;

    // The same connection through XCB, which can send several requests before it waits for the first
    // reply: readings that need no answer of one another cost one round trip together.
    xcb_connection_t* xcb() const;

    // The one check of what the server said. A request is sent `_checked`, or read with its reply, and
    // its answer is waited for here: a broken connection is thrown as throwIfLost() throws it, and a
    // refusal as the refusal of a request made for `action`. Checking several requests in the order
    // they were sent costs one round trip: the first answer brings the others.
    void check(xcb_void_cookie_t sent, X11Action action);
    // The same for the error of a reply, which it takes and frees.
    void check(xcb_generic_error_t* refusal, X11Action action);
    // Replies whose refusal only means "cannot tell" are read with this: the refusal is freed, and a
    // broken connection still throws.
    void dropRefusal(xcb_generic_error_t* refusal);
    // What the server said of an extension when the connection was made, or nothing when it has none.
    // A lost connection throws.
    const xcb_query_extension_reply_t* extension(xcb_extension_t& which) const;
    // Waits until the server has handled every request sent so far: a reply comes after everything
    // the server sent before it, events and refusals alike. A broken connection throws.
    void awaitServer();

    // The next event, or refusal of a request sent unchecked (response_type 0), that has come in,
    // reading the socket without waiting; nothing when none has. Poll the socket only after this has
    // said nothing: a reply read since may have brought events with it.
    XcbEvent nextEvent();
    int fileDescriptor() const;

private:
    explicit X11Connection(Display* display);

    Display* display_ = nullptr;
    // On the heap so that Xlib's exit handler keeps a valid address when the connection is moved.
    bool* lost_ = nullptr;
};

// The X11 backend's one way of reporting that the platform failed: AutomationError (Platform) with
// the reason, and `detail` for developers.
[[noreturn]] void throwPlatformFailure(PlatformReason reason, const std::string& detail);
[[noreturn]] void throwPlatformFailure(PlatformFailure failure, const std::string& detail);

}  // namespace pakto
