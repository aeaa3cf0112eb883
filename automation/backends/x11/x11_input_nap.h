#pragma once
// The batch's nap that the user's input and a stop request end: a poll of the raw input watch's
// connection, of an eventfd that a stop request writes to from any thread, and of a timerfd armed for
// the nap's end, so that a nap nothing woke ends as precisely as a sleep.

#include <chrono>

namespace pakto {

class X11RawInputWatch;

class X11InputNap {
public:
    X11InputNap();
    ~X11InputNap();
    X11InputNap(const X11InputNap&) = delete;
    X11InputNap& operator=(const X11InputNap&) = delete;

    // Whether wake can end a nap: without its eventfd a stop request could not.
    bool wakeable() const { return wakeFd_ >= 0; }
    // Whether a nap that nothing woke ends on time: its timerfd has no slack.
    bool endsOnTime() const { return timerFd_ >= 0; }
    // Ends the nap under way at once, or else the next one; safe from any thread.
    void wake() noexcept;
    // Sleeps until `until`, until `watch` receives a raw event other than an echo of the tool's own
    // input, or until wake.
    void napUntil(std::chrono::steady_clock::time_point until, X11RawInputWatch& watch);

private:
    int wakeFd_ = -1;   // an eventfd; -1 where none could be made
    int timerFd_ = -1;  // a timerfd; -1 where none could be made
};

}  // namespace pakto
