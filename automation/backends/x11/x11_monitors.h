#pragma once
// Where the monitors of an X display are. RandR 1.5 names them (a desktop with RandR has them all on
// one screen); where Xinerama joins several screens into one, RandR is switched off and Xinerama's
// heads say the same; a server with neither has one monitor, its screen. The layout is read once and
// again only after the server reported a change (RandR's screen and CRTC notifications), so the
// safety checks between the moves of a glide cost no round trip. Xinerama's heads never change while
// the server runs.

#include <vector>

#include "desktop.h"

namespace pakto {

class X11Connection;

class X11Monitors {
public:
    // Asks the server to report layout changes on `connection`, which the caller's thread uses.
    explicit X11Monitors(X11Connection& connection);

    // The primary monitor first. Throws AutomationError when the connection is gone.
    std::vector<Rect> current();

private:
    std::vector<Rect> read();
    std::vector<Rect> readRandr();
    std::vector<Rect> readXinerama();
    bool layoutChanged();

    X11Connection& connection_;
    bool randr_ = false;
    int randrEventBase_ = 0;
    std::vector<Rect> monitors_;
};

}  // namespace pakto
