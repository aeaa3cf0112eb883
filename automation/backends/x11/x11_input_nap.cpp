#include "x11_input_nap.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

#include "x11_raw_input_watch.h"

namespace pakto {

X11InputNap::X11InputNap()
    : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      timerFd_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

X11InputNap::~X11InputNap() {
    if (wakeFd_ >= 0) close(wakeFd_);
    if (timerFd_ >= 0) close(timerFd_);
}

void X11InputNap::wake() noexcept {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
}

namespace {

// A timerfd armed for `until` on the monotonic clock, which steady_clock is on Linux.
bool armAt(int timerFd, std::chrono::steady_clock::time_point until) {
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
    itimerspec at{};
    at.it_value = {static_cast<time_t>(sinceBoot / 1000000000), static_cast<long>(sinceBoot % 1000000000)};
    if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0) at.it_value.tv_nsec = 1;  // zero would disarm it
    return timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &at, nullptr) == 0;
}

}  // namespace

// The echoes of the tool's own input are drained here and slept through. Events that XCB has already
// read off the socket (with a reply, or an earlier event) would not make it readable again; the drain
// takes them first, before every poll. A poll's own
// timeout may end up to a thousandth of it late (the kernel's slack for polls), a timerfd's not at all:
// armed anew for every nap (which also clears an earlier nap's expiry), it ends the nap on time.
void X11InputNap::napUntil(std::chrono::steady_clock::time_point until, X11RawInputWatch& watch) {
    const bool onTime = timerFd_ >= 0 && armAt(timerFd_, until);
    for (;;) {
        if (watch.drainRawEvents()) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        const timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                               static_cast<long>(left.count() % 1000000000)};
        // A negative descriptor is left out by the poll.
        pollfd fds[3] = {{watch.fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}, {onTime ? timerFd_ : -1, POLLIN, 0}};
        // An interrupted nap only ends early: the waiter looks and naps on.
        if (ppoll(fds, 3, onTime ? nullptr : &timeout, nullptr) <= 0) return;
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            (void)!read(wakeFd_, &count, sizeof count);
            return;
        }
        if (fds[2].revents & POLLIN) return;
    }
}

}  // namespace pakto
