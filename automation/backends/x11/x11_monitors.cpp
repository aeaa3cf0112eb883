#include "x11_monitors.h"

#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include <cstdint>

#include "x11_connection.h"

namespace pakto {

namespace {

// GetMonitors came with RandR 1.5; an older server has outputs, but no monitors to read.
bool hasRandrMonitors(X11Connection& connection) {
    if (!connection.extension(xcb_randr_id)) return false;
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        c, xcb_randr_query_version(c, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION), &refusal));
    connection.check(refusal, X11Action::ReadMonitors);
    return version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5));
}

bool xineramaActive(X11Connection& connection) {
    if (!connection.extension(xcb_xinerama_id)) return false;
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_xinerama_is_active_reply_t> active(
        xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), &refusal));
    connection.check(refusal, X11Action::ReadMonitors);
    return active && active->state != 0;
}

}  // namespace

// The selections are checked, so changes from their answer on are queued; the first look reads the
// layout anyway.
X11Monitors::X11Monitors(X11Connection& connection)
    : connection_(connection), randr_(hasRandrMonitors(connection)), xinerama_(xineramaActive(connection)),
      watch_(X11Connection::open()) {
    xcb_connection_t* c = watch_.xcb();
    const auto root = static_cast<xcb_window_t>(watch_.root());
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    watch_.check(xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &structure), X11Action::ReadMonitors);
    if (randr_)
        watch_.check(
            xcb_randr_select_input_checked(c, root,
                                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE),
            X11Action::ReadMonitors);
}

// The queue is drained before the layout is read, so a change during the read is announced again.
std::vector<Rect> X11Monitors::current() {
    connection_.throwIfLost();
    if (changeAnnounced() || !known_) known_ = read();
    return *known_;
}

// One read of the socket, no round trip: the watch's events go to nobody else, and each of them may be
// a change.
bool X11Monitors::changeAnnounced() {
    watch_.throwIfLost();
    bool announced = false;
    while (watch_.nextEvent()) announced = true;
    watch_.throwIfLost();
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
    return monitors;
}

std::vector<Rect> X11Monitors::readRandr() {
    xcb_connection_t* c = connection_.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        c, xcb_randr_get_monitors(c, static_cast<xcb_window_t>(connection_.root()), 1), &refusal));
    connection_.check(refusal, X11Action::ReadMonitors);
    std::vector<Rect> monitors;
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& info = *it.data;
        const Rect area{info.x, info.y, info.width, info.height};
        if (area.width <= 0 || area.height <= 0) continue;
        if (info.primary)
            monitors.insert(monitors.begin(), area);
        else
            monitors.push_back(area);
    }
    return monitors;
}

std::vector<Rect> X11Monitors::readXinerama() {
    xcb_connection_t* c = connection_.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_xinerama_query_screens_reply_t> reply(
        xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), &refusal));
    connection_.check(refusal, X11Action::ReadMonitors);
    std::vector<Rect> monitors;
    if (!reply) return monitors;
    const xcb_xinerama_screen_info_t* heads = xcb_xinerama_query_screens_screen_info(reply.get());
    const int count = xcb_xinerama_query_screens_screen_info_length(reply.get());
    for (int i = 0; i < count; ++i)
        if (heads[i].width > 0 && heads[i].height > 0)
            monitors.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
    return monitors;
}

}  // namespace pakto
