#pragma once
// Top-level windows, for the client lock: which one holds the focus, which one lies at a point, and
// what to call it. A top-level is the window a window manager manages, marked by the WM_STATE the
// manager puts on it (ICCCM 4.1.3.1); below a manager's frame it is the frame's client. With no window
// manager (a bare X server, as in tests) nothing carries WM_STATE, and the child of the root that
// holds the window stands for it. Both ways of reading give the same window for the same top-level.

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "point.h"
#include "x11_connection.h"

namespace pakto {

class X11TopLevels {
public:
    explicit X11TopLevels(X11Connection& connection);

    // The top-level that holds `window` (the focus, a text field of it); nothing for the root.
    std::optional<Window> topLevelOf(Window window);
    // The viewable top-level at `p` in root coordinates, down the stacking order from the root.
    std::optional<Window> topLevelAt(Point p);
    // WM_CLASS's class and the title; whether it is a desktop or a dock (a panel, a taskbar).
    std::string programOf(Window window);
    std::string titleOf(Window window);
    bool isShell(Window window);

private:
    bool hasWmState(Window window);
    std::optional<Window> clientBelow(Window frame, int depth);

    X11Connection& connection_;
    Atom wmState_;
    Atom netWmName_;
    Atom utf8String_;
    Atom netWmWindowType_;
    Atom typeDesktop_;
    Atom typeDock_;
};

}  // namespace pakto
