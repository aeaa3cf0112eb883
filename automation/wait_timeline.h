#pragma once
// Keeps the waits of a batch on one timeline. A wait asked for right after the previous one ended
// (only an input event or two in between) starts at that wait's deadline, not at "now": the time the
// events themselves took, round trips to the display included, is absorbed, and the gap from one
// event to the next is the one the choreography gives, however many steps a batch has. A wait asked
// for after a longer pause starts from now, as a plain sleep would.

#include <chrono>

#include "desktop.h"

namespace pakto {

class WaitTimeline {
public:
    using Clock = std::chrono::steady_clock;

    // How late after the previous deadline a wait may be asked for and still continue the timeline.
    static constexpr Duration kSlack = std::chrono::milliseconds(5);

    Clock::time_point deadlineFor(Duration d, Clock::time_point now);

private:
    bool running_ = false;
    Clock::time_point lastDeadline_{};
};

}  // namespace pakto
