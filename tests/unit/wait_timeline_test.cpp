/*
 * Runs a chain of waits on a virtual clock and checks when each ends: a wait counts from the
 * previous deadline, so event time and a slight late wake-up are absorbed, but a larger overrun
 * restarts the chain from now.
 */
#include "wait_timeline.h"

#include <gtest/gtest.h>

#include "recording_desktop.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;

TEST(WaitTimeline, AbsorbsWhatEventsCostAndNeverCutsAGapShort) {
    const struct {
        Duration eventCost;  // what the events since the last wait took
        Duration wait;
        // Due at 730 ms, the sleep that wakes at 734 is made up by 830; the one due at 930 that
        // wakes at 960 pushes the next end to 1060, not 1030.
        Duration wokeLate;  // how late this wait's sleep woke up
        Duration endsAt;    // virtual time when the wait is over
        const char* why;
    } steps[] = {
        {0ms, 100ms, 0ms, 100ms, "the first wait starts now"},
        {300us, 150ms, 0ms, 250ms, "an event's round trip is absorbed"},
        {30ms, 100ms, 0ms, 350ms, "a cost well within the wait is absorbed too"},
        {5ms, 0ms, 0ms, 355ms, "a zero wait neither sleeps nor moves the chain"},
        {0ms, 20ms, 0ms, 370ms, "the chain goes on from its last deadline"},
        {120ms, 100ms, 0ms, 590ms, "after an event slower than the wait, the whole wait from now"},
        {1ms, 20ms, 0ms, 610ms, "and the chain goes on from there"},
        {20ms, 20ms, 0ms, 630ms, "a cost exactly as long as the wait still keeps the chain"},
        {0ms, 100ms, 4ms, 734ms, "this sleep wakes up 4 ms late"},
        {0ms, 100ms, 0ms, 830ms, "a late wake-up within the lateness is made up"},
        {0ms, 100ms, 30ms, 960ms, "this sleep wakes up 30 ms late"},
        {0ms, 100ms, 0ms, 1060ms, "a later one is not: the next gap stays whole"},
        {2s, 150ms, 0ms, 3210ms, "a new batch after a pause starts from now"},
    };
    RecordingDesktop desktop;
    // One timeline serves all rows, so their order matters: each end time builds on the rows
    // before.
    WaitTimeline timeline(desktop);
    for (const auto& s : steps) {
        // Spent before the wait: 120 ms from 370 gives 490, past the 470 deadline, hence 590.
        desktop.spend(s.eventCost);
        desktop.lateWakeUp = s.wokeLate;
        timeline.wait(s.wait);
        EXPECT_EQ(desktop.elapsed(), s.endsAt) << s.why;
    }
}

}  // namespace
}  // namespace pakto
