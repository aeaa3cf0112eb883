#pragma once
// Acts at the moment the tool's Ctrl goes down, faster than a user could: a thread of its own polls
// the server's key state on a connection of its own and, at the next press of Control after it was
// armed, runs the action on that connection at once. So a test can put a stop or a focus change
// between the Ctrl and the V of a paste, where the tool holds its chord's 0.1 s interval.

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace pakto::test {

class KeyMoment {
public:
    // `act` runs on the watching thread with its own display, right after Control went down.
    explicit KeyMoment(std::function<void(Display*)> act);
    ~KeyMoment();
    KeyMoment(const KeyMoment&) = delete;
    KeyMoment& operator=(const KeyMoment&) = delete;

    // From now on the next press of Control counts (one already down does not).
    void arm() { armed_ = true; }
    // Whether the action ran, waiting up to `limit` for it.
    bool waitUntilActed(std::chrono::milliseconds limit);

private:
    void watch();

    std::function<void(Display*)> act_;
    std::atomic<bool> armed_{false};
    std::atomic<bool> acted_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Actions for KeyMoment: a tap of Esc through XTEST, as xdotool sends it; the focus given to `window`.
void tapEscape(Display* display);
void focusWindow(Display* display, Window window);
// `window` made one of the program that owns `of`: it carries the same process id (_NET_WM_PID), as a
// dialog that program opens does.
void joinProgramOf(Display* display, Window of, Window window);

// A plain window of the test's own that counts the key presses it receives, for a window that takes
// the focus from the client: what the tool typed after that would land here.
class KeyCountingWindow {
public:
    KeyCountingWindow();
    ~KeyCountingWindow();
    KeyCountingWindow(const KeyCountingWindow&) = delete;
    KeyCountingWindow& operator=(const KeyCountingWindow&) = delete;

    Window window() const { return window_; }
    // The presses received so far, by key name ("v", "Control_L"), space-separated.
    std::string pressesSoFar();

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    std::string presses_;
};

}  // namespace pakto::test
