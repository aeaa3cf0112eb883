// The Windows clock's one promise that the timeline builds on: a sleep never ends before its
// deadline, whatever the timer underneath rounds to. A gap that came out short could let a key reach
// the client before it is ready for it. How late it wakes is the benchmark's to measure.
#include <gtest/gtest.h>

#include <chrono>

#include "windows_clock.h"

namespace {

using namespace std::chrono_literals;

TEST(PreciseClock, NeverWakesBeforeTheDeadline) {
    pakto::PreciseClock clock;
    // Below, at and above a millisecond tick, and one deadline already passed.
    const pakto::Duration table[] = {-1ms, 0us, 1us, 100us, 499us, 500us, 999us, 1ms, 1500us, 2ms, 15ms, 16ms, 40ms};
    for (int round = 0; round < 3; ++round) {
        for (pakto::Duration wait : table) {
            const pakto::TimePoint deadline = clock.now() + wait;
            clock.sleepUntil(deadline);
            EXPECT_GE(clock.now(), deadline) << wait.count() << " µs";
        }
    }
}

}  // namespace
