/*
 * Selects the root window's events on a private X connection, then askedFor alternates between
 * emptying Xlib's queue and sleeping on the socket until a match or the deadline.
 */
#include "attention_watch.h"

#include <poll.h>

#include <stdexcept>

namespace pakto::test {

AttentionWatch::AttentionWatch() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot connect to the X server");
    state_ = XInternAtom(display_, "_NET_WM_STATE", False);
    attention_ = XInternAtom(display_, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    // Messages for the window manager are sent to the root with this mask among theirs.
    XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask);
    // Waits until the server has handled the selection, so a request sent after the constructor
    // returns is not missed.
    XSync(display_, False);
}

AttentionWatch::~AttentionWatch() { XCloseDisplay(display_); }

bool AttentionWatch::askedFor(unsigned long window, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Xlib may already hold events that poll on the socket would not report, so the queue is
        // emptied first; a zero limit still checks it once.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != ClientMessage || event.xclient.message_type != state_) continue;
            const long* data = event.xclient.data.l;
            const bool adds = data[0] == 1;
            // One message can change two states at once, so either slot may name this one.
            const bool attention = static_cast<Atom>(data[1]) == attention_ || static_cast<Atom>(data[2]) == attention_;
            if (event.xclient.window == window && adds && attention) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
}

}  // namespace pakto::test
