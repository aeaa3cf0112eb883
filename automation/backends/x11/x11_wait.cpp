#include "x11_wait.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace pakto {

void sleepPrecisely(Duration d) {
    if (d.count() <= 0) return;
    // Linux may let a sleeper wake up to 50 µs late to batch timers ("timer slack"); the waits are
    // few and their accuracy is visible, so this thread asks to be woken on time.
    thread_local bool slackSet = (prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL), true);
    (void)slackSet;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    long long nanoseconds = deadline.tv_nsec + static_cast<long long>(d.count()) * 1000;
    deadline.tv_sec += static_cast<time_t>(nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace pakto
