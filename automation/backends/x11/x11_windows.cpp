#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>

#include <functional>

#include "x11_property.h"

namespace pakto {

namespace {

constexpr ApplicationId kProcessRange = ApplicationId{1} << 32;
constexpr ApplicationId kClientRange = ApplicationId{2} << 32;

}  // namespace

ApplicationId applicationOfProcess(pid_t pid) { return kProcessRange | static_cast<ApplicationId>(pid); }

ApplicationId applicationOfClientBase(XID resourceBase) {
    return kClientRange | static_cast<ApplicationId>(resourceBase);
}

X11Windows::X11Windows(X11Connection& connection)
    : connection_(connection), netActiveWindow_(connection.atom("_NET_ACTIVE_WINDOW")),
      netWmPid_(connection.atom("_NET_WM_PID")) {
    int eventBase, errorBase, major = 0, minor = 0;
    Display* display = connection.display();
    hasClientIds_ = XResQueryExtension(display, &eventBase, &errorBase) && XResQueryVersion(display, &major, &minor) &&
                    (major > 1 || (major == 1 && minor >= 2));
}

ApplicationId X11Windows::activeApplication() {
    connection_.throwIfLost();
    std::optional<Window> window = activeWindow();
    ApplicationId id = window ? applicationOf(*window) : 0;
    // A window may vanish while it is looked at; the errors that brings only mean "cannot tell". Each
    // request of the look waits for its reply, so every error has come in by now, without a round trip.
    connection_.takeErrors();
    connection_.throwIfLost();
    return id;
}

// A window manager names the window it made active on the root; without one (a bare X server, as in
// tests) the active window is the one that holds the keyboard focus. With a pointer-root focus no
// window is chosen: keys go wherever the pointer happens to be.
std::optional<Window> X11Windows::activeWindow() {
    if (std::optional<Window> managed = netActiveWindow()) {
        if (*managed == None) return std::nullopt;
        return managed;
    }
    Window focus = None;
    int revert;
    XGetInputFocus(connection_.display(), &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == connection_.root()) return std::nullopt;
    return focus;
}

std::optional<Window> X11Windows::netActiveWindow() {
    std::optional<unsigned long> value =
        readFirstLong(connection_.display(), connection_.root(), netActiveWindow_, XA_WINDOW);
    if (!value) return std::nullopt;
    return static_cast<Window>(*value);
}

ApplicationId X11Windows::applicationOf(Window window) {
    if (std::optional<pid_t> pid = netWmPidOnWindowOrAncestor(window)) return applicationOfProcess(*pid);
    if (std::optional<pid_t> pid = serverKnownPid(window)) return applicationOfProcess(*pid);
    if (std::optional<XID> base = clientBase(window)) return applicationOfClientBase(*base);
    return 0;
}

// The focus is often on a child of the top-level (a text field of the toolkit), and _NET_WM_PID sits
// on the top-level only. Walking up stops below the root; a window manager's frame above the client's
// top-level has no _NET_WM_PID of the client, so the walk finds the client's own first.
std::optional<pid_t> X11Windows::netWmPidOnWindowOrAncestor(Window window) {
    for (std::optional<Window> w = window; w && *w != connection_.root(); w = parentOf(*w)) {
        if (std::optional<pid_t> pid = netWmPid(*w)) return pid;
    }
    return std::nullopt;
}

std::optional<pid_t> X11Windows::netWmPid(Window window) {
    std::optional<unsigned long> value = readFirstLong(connection_.display(), window, netWmPid_, XA_CARDINAL);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<pid_t>(*value);
}

std::optional<Window> X11Windows::parentOf(Window window) {
    Window root, parent = None, *children = nullptr;
    unsigned int count = 0;
    Status ok = XQueryTree(connection_.display(), window, &root, &parent, &children, &count);
    if (children) XFree(children);
    if (!ok || parent == None) return std::nullopt;
    return parent;
}

namespace {

// Asks the X-Resource extension about the client that owns `window`, handing each answer to `take`
// until it says it has what it needs.
void forEachClientId(Display* display, Window window, unsigned int mask,
                     const std::function<bool(XResClientIdValue&)>& take) {
    XResClientIdSpec query{window, mask};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display, 1, &query, &count, &ids) == Success) {
        for (long i = 0; i < count; ++i)
            if (take(ids[i])) break;
    }
    if (ids) XResClientIdsDestroy(count, ids);
}

}  // namespace

// The X server learns the pid of a local client from its socket; the window itself (not its
// ancestors) is asked, because the client that created the focused window is the one typing goes to.
std::optional<pid_t> X11Windows::serverKnownPid(Window window) {
    if (!hasClientIds_) return std::nullopt;
    std::optional<pid_t> pid;
    forEachClientId(connection_.display(), window, XRES_CLIENT_ID_PID_MASK, [&](XResClientIdValue& id) {
        const pid_t found = XResGetClientPid(&id);
        if (found > 0) pid = found;
        return pid.has_value();
    });
    return pid;
}

std::optional<XID> X11Windows::clientBase(Window window) {
    if (!hasClientIds_) return std::nullopt;
    std::optional<XID> base;
    forEachClientId(connection_.display(), window, XRES_CLIENT_ID_XID_MASK, [&](XResClientIdValue& id) {
        base = id.spec.client;
        return true;
    });
    return base;
}

}  // namespace pakto
