#include "x11_connection.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "automation_error.h"

namespace pakto {

namespace {

// Xlib has one pair of handlers for the whole process. Other parts of the process (Qt's own Xlib
// display) may have theirs; what happens on displays that are not ours goes on to the handler that was
// there before, so installing ours changes nothing for them.
std::mutex ourDisplaysMutex;
std::set<Display*> ourDisplays;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;

bool isOurs(Display* display) {
    std::lock_guard<std::mutex> lock(ourDisplaysMutex);
    return ourDisplays.count(display) > 0;
}

// Every request of ours goes through XCB and its refusal comes back to check() or to the event stream,
// so none should reach Xlib. Xlib's default handler would end the process should one ever come (from a
// request Xlib makes on its own); for our displays it is only written down.
int noteStrayError(Display* display, XErrorEvent* event) {
    XErrorHandler chained;
    {
        std::lock_guard<std::mutex> lock(ourDisplaysMutex);
        if (ourDisplays.count(display) > 0) {
            std::fprintf(stderr, "pakto: X error %u for request %u reached Xlib\n", event->error_code,
                         event->request_code);
            return 0;
        }
        chained = previousErrorHandler;
    }
    return chained ? chained(display, event) : 0;
}

// Xlib's default handler for a broken connection prints and exits. For our displays it returns, so
// that Xlib goes on to the display's exit handler (markLost), which does not exit either.
int reportLostConnection(Display* display) {
    if (isOurs(display)) {
        std::fprintf(stderr, "pakto: lost the connection to X server %s\n", DisplayString(display));
        return 0;
    }
    XIOErrorHandler chained;
    {
        std::lock_guard<std::mutex> lock(ourDisplaysMutex);
        chained = previousIOErrorHandler;
    }
    return chained ? chained(display) : 0;
}

void installErrorHandlers(Display* display) {
    std::lock_guard<std::mutex> lock(ourDisplaysMutex);
    ourDisplays.insert(display);
    XErrorHandler before = XSetErrorHandler(noteStrayError);
    if (before != noteStrayError) previousErrorHandler = before;
    XIOErrorHandler ioBefore = XSetIOErrorHandler(reportLostConnection);
    if (ioBefore != reportLostConnection) previousIOErrorHandler = ioBefore;
}

void forgetDisplay(Display* display) {
    std::lock_guard<std::mutex> lock(ourDisplaysMutex);
    ourDisplays.erase(display);
}

// Called by Xlib instead of exit() when the connection breaks. The display stays unusable; every
// later call on it sees the flag and throws.
void markLost(Display*, void* lostFlag) { *static_cast<bool*>(lostFlag) = true; }

bool isWaylandSession() {
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* sessionType = std::getenv("XDG_SESSION_TYPE");
    return (waylandDisplay && *waylandDisplay) || (sessionType && std::strcmp(sessionType, "wayland") == 0);
}

}  // namespace

void throwPlatformFailure(PlatformReason reason, const std::string& detail) {
    throw AutomationError::platform(reason, detail);
}

void throwPlatformFailure(PlatformFailure failure, const std::string& detail) {
    throw AutomationError::platform(std::move(failure), detail);
}

X11Connection X11Connection::open() {
    // Under Wayland an X server (Xwayland) may still answer, and XTEST events would even be accepted,
    // but they reach only X clients: the messaging client, a Wayland client, would never see them.
    if (isWaylandSession()) {
        throwPlatformFailure(PlatformReason::WaylandSession, "a Wayland session");
    }
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        throwPlatformFailure(PlatformReason::NoDisplayVariable, "DISPLAY is not set");
    }

    Display* display = XOpenDisplay(name);
    if (!display) {
        throwPlatformFailure(DisplayUnreachable{name}, std::string("XOpenDisplay failed for ") + name);
    }
    X11Connection connection(display);

    if (!connection.extension(xcb_test_id)) {
        throwPlatformFailure(PlatformReason::NoXtest, "the server has no XTEST extension");
    }
    return connection;
}

X11Connection::X11Connection(Display* display) : display_(display), lost_(new bool(false)) {
    installErrorHandlers(display_);
    XSetIOErrorExitHandler(display_, markLost, lost_);
    // Events, and the refusals of requests sent unchecked, are read with nextEvent(); Xlib reads none.
    XSetEventQueueOwner(display_, XCBOwnsEventQueue);
}

X11Connection::X11Connection(X11Connection&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)), lost_(std::exchange(other.lost_, nullptr)) {}

X11Connection::~X11Connection() {
    if (!display_) return;
    // Xlib cannot close a display whose connection broke: it waits for replies that never come. Such
    // a display is left as it is; that costs a few kilobytes, once, in a process that has just lost
    // its desktop. Its flag stays too, as Xlib keeps the address for the exit handler.
    if (lost()) return;
    XCloseDisplay(display_);
    forgetDisplay(display_);
    delete lost_;
}

Atom X11Connection::atom(const char* name) {
    throwIfLost();
    xcb_connection_t* c = xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), &refusal));
    check(refusal, X11Action::Connect);
    return reply ? static_cast<Atom>(reply->atom) : None;
}

Window X11Connection::createHiddenWindow() {
    throwIfLost();
    xcb_connection_t* c = xcb();
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    check(
        xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, window, static_cast<xcb_window_t>(root()), -10, -10, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask),
        X11Action::Connect);
    return static_cast<Window>(window);
}

bool X11Connection::lost() const {
    if (!*lost_ && xcb_connection_has_error(xcb())) *lost_ = true;
    return *lost_;
}

void X11Connection::throwIfLost() const {
    if (lost()) throwPlatformFailure(PlatformReason::ConnectionLost, "the connection to the X server is lost");
}

namespace {

[[noreturn]] void throwRefusal(Display* display, const xcb_generic_error_t& error, X11Action action) {
    char text[256] = {};
    XGetErrorText(display, error.error_code, text, sizeof text);
    X11Refusal refusal{action, text, static_cast<unsigned>(error.major_code),
                       static_cast<unsigned long>(error.resource_id)};
    char detail[400];
    std::snprintf(detail, sizeof detail, "X refused request %u (%s, resource 0x%lx)", refusal.requestCode,
                  refusal.errorText.c_str(), refusal.resource);
    throwPlatformFailure(std::move(refusal), detail);
}

}  // namespace

xcb_connection_t* X11Connection::xcb() const { return XGetXCBConnection(display_); }

void X11Connection::check(xcb_generic_error_t* error, X11Action action) {
    const XcbReply<xcb_generic_error_t> refusal(error);
    throwIfLost();
    if (refusal) throwRefusal(display_, *refusal, action);
}

void X11Connection::check(xcb_void_cookie_t sent, X11Action action) {
    throwIfLost();
    check(xcb_request_check(xcb(), sent), action);
}

void X11Connection::dropRefusal(xcb_generic_error_t* refusal) {
    std::free(refusal);
    throwIfLost();
}

const xcb_query_extension_reply_t* X11Connection::extension(xcb_extension_t& which) const {
    const xcb_query_extension_reply_t* reply = xcb_get_extension_data(xcb(), &which);
    throwIfLost();
    return reply && reply->present ? reply : nullptr;
}

// GetInputFocus has a reply and cannot be refused.
void X11Connection::awaitServer() {
    throwIfLost();
    xcb_connection_t* c = xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_get_input_focus_reply_t> answer(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), &refusal));
    dropRefusal(refusal);
}

XcbEvent X11Connection::nextEvent() {
    if (lost()) return nullptr;
    return XcbEvent(xcb_poll_for_event(xcb()));
}

int X11Connection::fileDescriptor() const { return xcb_get_file_descriptor(xcb()); }

}  // namespace pakto
