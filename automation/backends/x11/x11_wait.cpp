#include "x11_wait.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace pakto {

// steady_clock is CLOCK_MONOTONIC on Linux, so its deadlines can be handed to the kernel as they are.
void sleepPreciselyUntil(std::chrono::steady_clock::time_point deadline) {
    // Linux may let a sleeper wake up to 50 µs late to batch timers ("timer slack"); the waits are
    // few and their accuracy is visible, so this thread asks to be woken on time.
    thread_local bool slackSet = (prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL), true);
    (void)slackSet;
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    timespec until{};
    until.tv_sec = static_cast<time_t>(sinceBoot.count() / 1000000000);
    until.tv_nsec = static_cast<long>(sinceBoot.count() % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

}  // namespace pakto
