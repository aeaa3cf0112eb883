#include "wait_timeline.h"

#include <gtest/gtest.h>

#include "recording_desktop.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;

TEST(WaitTimeline, AbsorbsWhatEventsCostAndGivesTheFullWaitAfterASlowOne) {
    const struct {
        Duration eventCost;  // what the events since the last wait took
        Duration wait;
        Duration endsAt;     // virtual time when the wait is over
        const char* why;
    } steps[] = {
        {0ms, 100ms, 100ms, "the first wait starts now"},
        {300us, 150ms, 250ms, "an event's round trip is absorbed"},
        {30ms, 100ms, 350ms, "a cost well within the wait is absorbed too"},
        {5ms, 0ms, 355ms, "a zero wait neither sleeps nor moves the chain"},
        {0ms, 20ms, 370ms, "the chain goes on from its last deadline"},
        {120ms, 100ms, 590ms, "after an event slower than the wait, the whole wait from now"},
        {1ms, 20ms, 610ms, "and the chain goes on from there"},
        {20ms, 20ms, 630ms, "a cost exactly as long as the wait still keeps the chain"},
        {2s, 150ms, 2780ms, "a new batch after a pause starts from now"},
    };
    RecordingDesktop desktop;
    WaitTimeline timeline(desktop);
    for (const auto& s : steps) {
        desktop.spend(s.eventCost);
        timeline.wait(s.wait);
        EXPECT_EQ(desktop.elapsed(), s.endsAt) << s.why;
    }
}

}  // namespace
}  // namespace pakto
