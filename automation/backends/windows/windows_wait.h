#pragma once
// Blocking waits that keep to the millisecond, on the batch's one timeline. The default Windows timer
// ticks every 15.6 ms, which would stretch every step of a pointer move and every pause of a batch.

#include "desktop.h"
#include "wait_timeline.h"

namespace pakto {

class PreciseWaits {
public:
    PreciseWaits() = default;
    ~PreciseWaits();
    PreciseWaits(const PreciseWaits&) = delete;
    PreciseWaits& operator=(const PreciseWaits&) = delete;

    void wait(Duration d);

private:
    bool fineTimer_ = false;
    WaitTimeline timeline_;
};

}  // namespace pakto
