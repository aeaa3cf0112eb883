#include "wait_timeline.h"

#include <gtest/gtest.h>

namespace pakto {
namespace {

using namespace std::chrono_literals;
using Clock = WaitTimeline::Clock;

TEST(WaitTimeline, ChainsWaitsThatFollowEachOtherAndRestartsAfterAPause) {
    const Clock::time_point t0{};
    const struct {
        Clock::time_point askedAt;
        Duration wait;
        Clock::time_point deadline;
        const char* why;
    } steps[] = {
        {t0, 100ms, t0 + 100ms, "the first wait starts now"},
        {t0 + 100ms + 300us, 150ms, t0 + 250ms, "an event's round trip is absorbed"},
        {t0 + 250ms + 5ms, 20ms, t0 + 270ms, "up to the slack it still chains"},
        {t0 + 270ms, 0ms, t0 + 270ms, "a zero wait keeps the timeline"},
        {t0 + 276ms, 100ms, t0 + 376ms, "past the slack it starts from now"},
        {t0 + 2s, 150ms, t0 + 2150ms, "a new batch after a pause starts from now"},
    };
    WaitTimeline timeline;
    for (const auto& s : steps) EXPECT_EQ(timeline.deadlineFor(s.wait, s.askedAt), s.deadline) << s.why;
}

}  // namespace
}  // namespace pakto
