#pragma once
// Where the monitors of an X display are. RandR 1.5 names them (a desktop with RandR has them all on
// one screen); where Xinerama joins several screens into one, RandR is switched off and Xinerama's
// heads say the same; a server with neither has one monitor, its screen. The layout is asked for at
// every look, one round trip like the pointer's position beside it: RandR reports a change of
// outputs and CRTCs, but not a monitor that a client defines (xrandr --setmonitor), so waiting for
// its events would miss that.

#include <vector>

#include "desktop.h"

namespace pakto {

class X11Connection;

class X11Monitors {
public:
    // Uses `connection`, which the caller's thread uses.
    explicit X11Monitors(X11Connection& connection);

    // The primary monitor first. Throws AutomationError when the connection is gone.
    std::vector<Rect> current();

private:
    std::vector<Rect> readRandr();
    std::vector<Rect> readXinerama();

    X11Connection& connection_;
    bool randr_ = false;
    bool xinerama_ = false;
};

}  // namespace pakto
