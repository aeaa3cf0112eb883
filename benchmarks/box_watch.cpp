/*
 * Notes when windows are mapped on the X server and makes a mouse click there, each over a
 * connection of its own. MapWatch runs a reader thread that appends a time stamp per map to a list
 * behind a mutex, and firstMapAfter looks through that list from the caller's thread. Both sides
 * and the click use steady_clock, so their times can be compared.
 */
#include "box_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace pakto::bench {

// Every map is stamped as its event arrives, on a thread of its own, so that the stamp does not wait
// for whoever asks.
struct MapWatch::State {
    // Null if the display could not be opened; then no reader starts and the list stays empty.
    // While the reader runs, the connection is its alone.
    Display* display = nullptr;
    std::thread reader;
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> maps;

    void read() {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        while (!done) {
            // Xlib may already have moved events from the socket into its own queue, where poll
            // would not see them, so the queue is emptied before each poll.
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                // Override-redirect windows, such as menus and tooltips, are passed over.
                if (event.type != MapNotify || event.xmap.override_redirect) continue;
                const std::lock_guard<std::mutex> lock(mutex);
                maps.push_back(std::chrono::steady_clock::now());
            }
            // An arriving event ends the poll at once; the 20 ms only bound how long a set `done`
            // goes unnoticed.
            poll(&fd, 1, 20);
        }
    }
};

MapWatch::MapWatch() : state_(std::make_unique<State>()) {
    state_->display = XOpenDisplay(nullptr);
    if (!state_->display) return;
    XSelectInput(state_->display, DefaultRootWindow(state_->display), SubstructureNotifyMask);
    // Waits until the server has taken the event selection, so a map made after the constructor
    // returns is reported.
    XSync(state_->display, False);
    state_->reader = std::thread([s = state_.get()] { s->read(); });
}

MapWatch::~MapWatch() {
    // The reader must have ended before its connection is closed, hence this order.
    state_->done = true;
    if (state_->reader.joinable()) state_->reader.join();
    if (state_->display) XCloseDisplay(state_->display);
}

std::optional<std::chrono::steady_clock::time_point> MapWatch::firstMapAfter(std::chrono::steady_clock::time_point from,
                                                                             std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The list is searched at least once, even with a limit of zero. The 5 ms pause can delay the
    // answer but not change the stamp in it.
    do {
        {
            const std::lock_guard<std::mutex> lock(state_->mutex);
            for (const auto& at : state_->maps)
                if (at >= from) return at;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

std::chrono::steady_clock::time_point clickOnTheDisplay(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::chrono::steady_clock::now();
    // The move may stop the batch by itself, as the user's hand on the mouse: the stop counts from it.
    const auto at = std::chrono::steady_clock::now();
    // Screen -1 is the one the pointer is on, and CurrentTime as the last argument means no delay.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // The requests may still sit in Xlib's buffer; this sends them and waits until the server has
    // handled them.
    XSync(display, False);
    XCloseDisplay(display);
    return at;
}

}  // namespace pakto::bench
