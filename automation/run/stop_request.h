#pragma once
// The user's request to stop a running batch, made from another thread (the window's) and read by the
// executor before each step. A request made while no batch runs is dropped when the next one starts.

#include <atomic>
#include <optional>

#include "automation_error.h"
#include "input_watch.h"

namespace pakto {

class StopRequest {
public:
    // The watch named by wakeOnRequest, if any, ends its nap, so that a wait hears the stop at once.
    void request(StopSource source) {
        source_.store(static_cast<int>(source));
        if (InputWatch* watch = waking_.load()) watch->wakeNap();
    }
    // The desktop's input watch whose naps a request ends, while a batch runs; nothing for none. The desktop
    // outlives every batch, so a request that read it just before it was taken away only wakes one nap
    // too many.
    void wakeOnRequest(InputWatch* watch) const { waking_.store(watch); }
    void clear() { source_.store(kNone); }
    std::optional<StopSource> requested() const {
        const int source = source_.load();
        if (source == kNone) return std::nullopt;
        return static_cast<StopSource>(source);
    }

private:
    static constexpr int kNone = -1;
    std::atomic<int> source_{kNone};
    mutable std::atomic<InputWatch*> waking_{nullptr};
};

}  // namespace pakto
