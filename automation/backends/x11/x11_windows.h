#pragma once
// Which application owns the active window, for the focus guard: a batch must stop when the user
// brings another program to the front, and must not stop because the client moved the focus between
// two of its own windows (its main window and a search popup).
//
// "The same application" is the same X client. An id is made from the process id when it can be
// found (the _NET_WM_PID a toolkit puts on its top-level windows, else the pid the X server itself
// knows from the X-Resource extension), and from the client's resource base otherwise (a client on
// another host, or a server without that extension version). The two kinds live in separate ranges
// so a pid can never equal a resource base by accident.

#include <X11/Xlib.h>
#include <sys/types.h>
#include <xcb/res.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "window_info.h"
#include "x11_connection.h"

namespace pakto {

ApplicationId applicationOfProcess(pid_t pid);
ApplicationId applicationOfClientBase(XID resourceBase);

class X11Windows {
public:
    explicit X11Windows(X11Connection& connection);

    // 0 when no window is active or its owner cannot be told.
    ApplicationId activeApplication();
    ApplicationId applicationOf(Window window);
    // The window that gets the keys: the one a window manager made active, else the focus window.
    std::optional<Window> activeWindow();

    // One step of the walk up from a window: its _NET_WM_PID and its parent, asked for together.
    struct StepAsked {
        Window window = None;
        xcb_get_property_cookie_t pid{};
        xcb_query_tree_cookie_t tree{};
    };
    // The active window asked for, and with it the first step of the walk from the window that was
    // active at the last look, which is most often active still: where it is, its answers serve, and
    // the application costs no round trip of its own.
    struct ActiveAsked {
        xcb_get_property_cookie_t managed{};
        xcb_get_input_focus_cookie_t focus{};
        std::optional<StepAsked> lastActive;
    };
    ActiveAsked askActiveApplication();
    ApplicationId activeApplicationFrom(ActiveAsked asked);

private:
    ActiveAsked askActiveWindow();
    std::optional<Window> activeWindowFrom(const ActiveAsked& asked);
    StepAsked askStep(Window window);
    ApplicationId applicationOfUnnamed(Window window);
    std::optional<pid_t> netWmPidOnWindowOrAncestor(Window window, std::optional<StepAsked> first);
    std::optional<pid_t> serverKnownPid(Window window);
    std::optional<XID> clientBase(Window window);
    void forEachClientId(Window window, std::uint32_t mask,
                         const std::function<bool(const xcb_res_client_id_value_t&)>& take);
    template <class Reply>
    XcbReply<Reply> answerOrNothing(Reply* reply, xcb_generic_error_t* const* refusal);

    X11Connection& connection_;
    Atom netActiveWindow_;
    Atom netWmPid_;
    bool hasClientIds_ = false;  // X-Resource 1.2 or later
    std::optional<Window> lastActive_;
};

}  // namespace pakto
