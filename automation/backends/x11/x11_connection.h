#pragma once
// One Xlib connection used by one thread only. Xlib's own reactions to a failure end the process (its
// default error handler and its handler for a lost connection both call exit()), which would close
// the tool with no word to the user in the middle of a batch. Here an X error is remembered for the
// thread that caused it and thrown as an AutomationError after the next round trip, and a lost
// connection marks the connection dead instead of exiting.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform_failure.h"

namespace pakto {

// A reply read through XCB, freed as XCB asks.
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using XcbReply = std::unique_ptr<Reply, XcbFree>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

// An error the server reported for a request of this thread's connection.
struct X11Error {
    unsigned char errorCode = 0;
    unsigned char requestCode = 0;
    XID resource = 0;
};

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

    // Waits until the server has handled every request sent so far, then throws AutomationError if
    // any of them failed or the connection is gone. `action` is what the requests were for.
    void sync(X11Action action);
    // The same check without the round trip, for right after a request that waited for its reply.
    void throwIfFailed(X11Action action);
    // Round trip without throwing; hands back the errors instead.
    std::vector<X11Error> syncAndCollectErrors();
    // Errors received so far without a round trip (by whatever call read them).
    std::vector<X11Error> takeErrors();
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
    // For a request whose refusal only means "that window is gone": the refusal is handed back, not
    // thrown. A broken connection still throws.
    std::optional<X11Error> refusalOf(xcb_void_cookie_t sent);
    // Replies whose refusal only means "cannot tell" are read with this: the refusal is freed, and a
    // broken connection still throws.
    void dropRefusal(xcb_generic_error_t* refusal);

    // Hands this connection's events to XCB: from here on they, and the refusals of requests sent
    // unchecked, are read with nextEvent() and never by Xlib.
    void readEventsThroughXcb();
    // The next event (or refusal, response_type 0) that has come in, reading the socket without
    // waiting; nothing when none has. Poll the socket only after this has said nothing: a reply read
    // since may have brought events with it.
    XcbEvent nextEvent();
    int fileDescriptor() const;

    void throwIfRefused(xcb_generic_error_t* error, X11Action action) { check(error, action); }
    void throwIfBroken() { throwIfLost(); }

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

// The refusal of a request made for `action`, with Xlib's own name of the error.
X11Refusal refusalOf(Display* display, const X11Error& error, X11Action action);

}  // namespace pakto
