#pragma once
// Window identity, for the client lock and for what the user is told: which window and application
// hold the focus, which window lies at a point, who owns it, and whether it runs with more rights.

#include <cstdint>
#include <string>

#include "monitor_info.h"

namespace pakto {

// Identifies the application that owns a window, as far as the platform can tell (a process id, an
// X client). Two windows belong to the same application exactly when their ids are equal; 0 means
// "no window is active" or "cannot tell".
using ApplicationId = std::uint64_t;

// Identifies one top-level window (an X window, an HWND); 0 means "no window".
using WindowId = std::uint64_t;

// What the user is told about a window: the program it belongs to and what it is.
struct WindowDescription {
    ApplicationId application = 0;
    std::string title;    // the window's title, as the title bar shows it; may be empty
    std::string program;  // the program: its image's file name on Windows, its WM_CLASS class on X11
    bool shell = false;   // the desktop itself or a taskbar (dock): no application of the user's
};

class WindowInfo {
public:
    virtual ~WindowInfo() = default;

    // The application that owns the active window, and the tool's own.
    virtual ApplicationId activeApplication() = 0;
    virtual ApplicationId ownApplication() = 0;
    // Whether the program that owns the window under `p` runs with more rights than this one: on
    // Windows a higher integrity level (started as administrator while the tool is not), where the
    // system drops every event the tool sends it. False where the platform has no such levels.
    virtual bool windowAtIsMorePrivileged(Point p) = 0;

    // The top-level window that holds the keyboard focus now, and the top-level window that lies at `p`
    // on top of every other, read without clicking; 0 for none. A child of a window (a text field, a
    // frame's client) counts as its top-level.
    virtual WindowId activeWindow() = 0;
    virtual WindowId windowAt(Point p) = 0;
    // Who owns `window` and how to name it; an empty description for a window that has gone.
    virtual WindowDescription describeWindow(WindowId window) = 0;
};

}  // namespace pakto
