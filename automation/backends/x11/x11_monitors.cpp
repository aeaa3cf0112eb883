#include "x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

#include "x11_connection.h"

namespace pakto {

X11Monitors::X11Monitors(X11Connection& connection) : connection_(connection), watch_(X11Connection::open()) {
    Display* display = connection_.display();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetMonitors came with RandR 1.5; an older server has outputs, but no monitors to read.
    randr_ = XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
             (major > 1 || (major == 1 && minor >= 5));
    xinerama_ = XineramaQueryExtension(display, &eventBase, &errorBase) && XineramaIsActive(display);
    // Changes from here on are queued; the first look reads the layout anyway.
    XSelectInput(watch_.display(), watch_.root(), StructureNotifyMask);
    if (randr_)
        XRRSelectInput(watch_.display(), watch_.root(),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    watch_.sync(X11Action::ReadMonitors);
}

// The queue is drained before the layout is read, so a change during the read is announced again.
std::vector<Rect> X11Monitors::current() {
    connection_.throwIfLost();
    if (changeAnnounced() || !known_) known_ = read();
    return *known_;
}

// What Xlib has already taken off the socket first (with the watch's first round trip), then one read
// of the socket through XCB: the watch's events go to nobody else, and Xlib's own look would read twice.
bool X11Monitors::changeAnnounced() {
    watch_.throwIfLost();
    Display* display = watch_.display();
    bool announced = false;
    while (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        announced = true;
    }
    xcb_connection_t* c = watch_.xcb();
    for (xcb_generic_event_t* event = xcb_poll_for_event(c); event; event = xcb_poll_for_queued_event(c)) {
        std::free(event);
        announced = true;
    }
    watch_.throwIfBroken();
    return announced;
}

std::vector<Rect> X11Monitors::read() {
    std::vector<Rect> monitors = randr_ ? readRandr() : std::vector<Rect>{};
    if (monitors.empty() && xinerama_) monitors = readXinerama();
    if (monitors.empty()) {
        Display* display = connection_.display();
        monitors.push_back(
            {0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))});
    }
    connection_.throwIfFailed(X11Action::ReadMonitors);
    return monitors;
}

std::vector<Rect> X11Monitors::readRandr() {
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(connection_.display(), connection_.root(), True, &count);
    std::vector<Rect> monitors;
    for (int i = 0; info && i < count; ++i) {
        const Rect area{info[i].x, info[i].y, info[i].width, info[i].height};
        if (area.width <= 0 || area.height <= 0) continue;
        if (info[i].primary)
            monitors.insert(monitors.begin(), area);
        else
            monitors.push_back(area);
    }
    if (info) XRRFreeMonitors(info);
    return monitors;
}

std::vector<Rect> X11Monitors::readXinerama() {
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(connection_.display(), &count);
    std::vector<Rect> monitors;
    for (int i = 0; heads && i < count; ++i)
        if (heads[i].width > 0 && heads[i].height > 0)
            monitors.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
    if (heads) XFree(heads);
    return monitors;
}

}  // namespace pakto
