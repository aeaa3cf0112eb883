#include "x11_windows.h"

#include <X11/Xatom.h>
#include <xcb/res.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

namespace pakto {

namespace {

constexpr ApplicationId kProcessRange = ApplicationId{1} << 32;
constexpr ApplicationId kClientRange = ApplicationId{2} << 32;

}  // namespace

namespace {

// Who made a window is asked of X-Resource 1.2 or later.
bool hasClientIds(X11Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    if (!connection.extension(xcb_res_id)) return false;
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_res_query_version_reply_t> version(
        xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), &error));
    connection.dropRefusal(error);
    return version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
}

}  // namespace

ApplicationId applicationOfProcess(pid_t pid) { return kProcessRange | static_cast<ApplicationId>(pid); }

ApplicationId applicationOfClientBase(XID resourceBase) {
    return kClientRange | static_cast<ApplicationId>(resourceBase);
}

X11Windows::X11Windows(X11Connection& connection)
    : connection_(connection), netActiveWindow_(connection.atom("_NET_ACTIVE_WINDOW")),
      netWmPid_(connection.atom("_NET_WM_PID")) {
    hasClientIds_ = hasClientIds(connection);
}

ApplicationId X11Windows::activeApplication() {
    connection_.throwIfLost();
    return activeApplicationFrom(askActiveApplication());
}

// A last active window that is no longer active has its answers dropped unread.
ApplicationId X11Windows::activeApplicationFrom(ActiveAsked asked) {
    const std::optional<Window> window = activeWindowFrom(asked);
    std::optional<StepAsked> first = std::move(asked.lastActive);
    if (first && first->window != window) {
        xcb_discard_reply(connection_.xcb(), first->pid.sequence);
        xcb_discard_reply(connection_.xcb(), first->tree.sequence);
        first.reset();
    }
    lastActive_ = window;
    ApplicationId id = 0;
    if (window) {
        if (std::optional<pid_t> pid = netWmPidOnWindowOrAncestor(*window, first)) {
            id = applicationOfProcess(*pid);
        } else {
            id = applicationOfUnnamed(*window);
        }
    }
    return id;
}

namespace {

xcb_get_property_cookie_t askFirstItem(xcb_connection_t* c, Window window, Atom property, Atom type) {
    return xcb_get_property(c, 0, static_cast<xcb_window_t>(window), static_cast<xcb_atom_t>(property),
                            static_cast<xcb_atom_t>(type), 0, 1);
}

// A property's first 32-bit item, when the property is of `type` and has one.
std::optional<std::uint32_t> firstItem(const xcb_get_property_reply_t* reply, Atom type) {
    if (!reply || reply->type != type || reply->format != 32 || reply->value_len != 1) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
}

}  // namespace

// A window may vanish while it is looked at; the refusal that brings only means "cannot tell". The
// refusal is handed over by its address and read here, once taking the reply has set it: the arguments
// of a call are evaluated in no set order, so one handed over by value may be read before it is set.
template <class Reply>
XcbReply<Reply> X11Windows::answerOrNothing(Reply* reply, xcb_generic_error_t* const* refusal) {
    XcbReply<Reply> answer(reply);
    connection_.dropRefusal(*refusal);
    return answer;
}

// A window manager names the window it made active on the root; without one (a bare X server, as in
// tests) the active window is the one that holds the keyboard focus. With a pointer-root focus no
// window is chosen: keys go wherever the pointer happens to be. Both are asked for at once.
std::optional<Window> X11Windows::activeWindow() { return activeWindowFrom(askActiveWindow()); }

X11Windows::ActiveAsked X11Windows::askActiveWindow() {
    xcb_connection_t* c = connection_.xcb();
    return {askFirstItem(c, connection_.root(), netActiveWindow_, XA_WINDOW), xcb_get_input_focus(c), std::nullopt};
}

X11Windows::ActiveAsked X11Windows::askActiveApplication() {
    ActiveAsked asked = askActiveWindow();
    if (lastActive_) asked.lastActive = askStep(*lastActive_);
    return asked;
}

std::optional<Window> X11Windows::activeWindowFrom(const ActiveAsked& asked) {
    xcb_connection_t* c = connection_.xcb();
    xcb_generic_error_t* error = nullptr;
    const auto managed = answerOrNothing(xcb_get_property_reply(c, asked.managed, &error), &error);
    const auto focus = answerOrNothing(xcb_get_input_focus_reply(c, asked.focus, &error), &error);
    if (std::optional<std::uint32_t> window = firstItem(managed.get(), XA_WINDOW)) {
        if (*window == None) return std::nullopt;
        return static_cast<Window>(*window);
    }
    const Window focused = focus ? static_cast<Window>(focus->focus) : None;
    if (focused == None || focused == PointerRoot || focused == connection_.root()) return std::nullopt;
    return focused;
}

ApplicationId X11Windows::applicationOf(Window window) {
    if (std::optional<pid_t> pid = netWmPidOnWindowOrAncestor(window, std::nullopt)) return applicationOfProcess(*pid);
    return applicationOfUnnamed(window);
}

// A window with no _NET_WM_PID on it or its ancestors.
ApplicationId X11Windows::applicationOfUnnamed(Window window) {
    if (std::optional<pid_t> pid = serverKnownPid(window)) return applicationOfProcess(*pid);
    if (std::optional<XID> base = clientBase(window)) return applicationOfClientBase(*base);
    return 0;
}

// The focus is often on a child of the top-level (a text field of the toolkit), and _NET_WM_PID sits
// on the top-level only. Walking up stops below the root; a window manager's frame above the client's
// top-level has no _NET_WM_PID of the client, so the walk finds the client's own first. Each window's
// pid and parent are asked for at once, one round trip a step.
// `first`, where given, is the first step already asked for.
std::optional<pid_t> X11Windows::netWmPidOnWindowOrAncestor(Window window, std::optional<StepAsked> first) {
    xcb_connection_t* c = connection_.xcb();
    for (std::optional<Window> w = window; w && *w != connection_.root();) {
        const StepAsked asked = first ? *std::exchange(first, std::nullopt) : askStep(*w);
        xcb_generic_error_t* error = nullptr;
        const auto pid = answerOrNothing(xcb_get_property_reply(c, asked.pid, &error), &error);
        const auto tree = answerOrNothing(xcb_query_tree_reply(c, asked.tree, &error), &error);
        if (std::optional<std::uint32_t> value = firstItem(pid.get(), XA_CARDINAL); value && *value != 0)
            return static_cast<pid_t>(*value);
        w = tree && tree->parent != None ? std::optional<Window>(tree->parent) : std::nullopt;
    }
    return std::nullopt;
}

X11Windows::StepAsked X11Windows::askStep(Window window) {
    xcb_connection_t* c = connection_.xcb();
    return {window, askFirstItem(c, window, netWmPid_, XA_CARDINAL),
            xcb_query_tree(c, static_cast<xcb_window_t>(window))};
}

// Asks the X-Resource extension about the client that owns `window`, handing each answer to `take`
// until it says it has what it needs.
void X11Windows::forEachClientId(Window window, std::uint32_t mask,
                                 const std::function<bool(const xcb_res_client_id_value_t&)>& take) {
    xcb_connection_t* c = connection_.xcb();
    const xcb_res_client_id_spec_t query{static_cast<std::uint32_t>(window), mask};
    xcb_generic_error_t* error = nullptr;
    const auto ids =
        answerOrNothing(xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &query), &error), &error);
    if (!ids) return;
    for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem > 0; xcb_res_client_id_value_next(&it))
        if (take(*it.data)) break;
}

// The X server learns the pid of a local client from its socket; the window itself (not its
// ancestors) is asked, because the client that created the focused window is the one typing goes to.
std::optional<pid_t> X11Windows::serverKnownPid(Window window) {
    if (!hasClientIds_) return std::nullopt;
    std::optional<pid_t> pid;
    forEachClientId(window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID, [&](const xcb_res_client_id_value_t& id) {
        if (id.spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID && xcb_res_client_id_value_value_length(&id) == 1) {
            const auto found = static_cast<pid_t>(*xcb_res_client_id_value_value(&id));
            if (found > 0) pid = found;
        }
        return pid.has_value();
    });
    return pid;
}

std::optional<XID> X11Windows::clientBase(Window window) {
    if (!hasClientIds_) return std::nullopt;
    std::optional<XID> base;
    forEachClientId(window, XCB_RES_CLIENT_ID_MASK_CLIENT_XID, [&](const xcb_res_client_id_value_t& id) {
        base = id.spec.client;
        return true;
    });
    return base;
}

}  // namespace pakto
