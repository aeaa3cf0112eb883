#pragma once
// Hears a window ask for attention on the taskbar: the _NET_WM_STATE message that adds
// _NET_WM_STATE_DEMANDS_ATTENTION, which a program sends to the root window for the window manager.
// The tests run with no window manager, so nobody acts on it; the watch, on a connection of its own,
// only sees that it was sent.

#include <X11/Xlib.h>

#include <chrono>

namespace pakto::test {

class AttentionWatch {
public:
    AttentionWatch();  // watching from here on
    ~AttentionWatch();
    AttentionWatch(const AttentionWatch&) = delete;
    AttentionWatch& operator=(const AttentionWatch&) = delete;

    // Whether `window` asked for attention since the watch began, waiting up to `limit` for it.
    bool askedFor(unsigned long window, std::chrono::milliseconds limit);

private:
    Display* display_ = nullptr;
    Atom state_ = 0;
    Atom attention_ = 0;
};

}  // namespace pakto::test
