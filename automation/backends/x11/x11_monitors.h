#pragma once
// Where the monitors of an X display are. RandR 1.5 names them (a desktop with RandR has them all on one screen); where
// Xinerama joins several screens into one, RandR is switched off and Xinerama's heads say the same; a server with
// neither has one monitor, its screen. Reading the layout costs a round trip to the server, and the safety checks look
// at it every few milliseconds while keys are held, so it is read again only when the server says it may have changed:
// RandR reports a change of outputs and CRTCs, and a monitor that a client defines or deletes (xrandr --setmonitor)
// comes as a ConfigureNotify of the root window. Those events are queued on a connection of the watch's own, read
// through XCB, and a look drains that queue without a round trip.

#include <optional>
#include <vector>

#include "monitor_info.h"
#include "x11_connection.h"

namespace pakto {

class X11Connection;

class X11Monitors {
public:
    // Uses `connection`, which the caller's thread uses.
    explicit X11Monitors(X11Connection& connection);

    // The primary monitor first. Throws AutomationError when the connection is gone.
    std::vector<Rect> current();

private:
    std::vector<Rect> read();
    bool changeAnnounced();
    std::vector<Rect> readRandr();
    std::vector<Rect> readXinerama();

    X11Connection& connection_;
    bool randr_ = false;
    bool xinerama_ = false;
    X11Connection watch_;
    std::optional<std::vector<Rect>> known_;
};

}  // namespace pakto
