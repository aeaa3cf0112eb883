#pragma once
// The user's request to stop a running batch, made from another thread (the window's) and read by the
// executor before each step. A request made while no batch runs is dropped when the next one starts.

#include <atomic>
#include <optional>

#include "automation_error.h"

namespace pakto {

class StopRequest {
public:
    void request(StopSource source) { source_.store(static_cast<int>(source)); }
    void clear() { source_.store(kNone); }
    std::optional<StopSource> requested() const {
        const int source = source_.load();
        if (source == kNone) return std::nullopt;
        return static_cast<StopSource>(source);
    }

private:
    static constexpr int kNone = -1;
    std::atomic<int> source_{kNone};
};

}  // namespace pakto
