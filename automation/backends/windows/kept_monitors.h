#pragma once
// A monitor list kept from one look to the next, for a desktop where each reading costs more than the
// look it serves (under Wine, three requests to its server) and that announces its changes. The list
// stands while the count of the desktop's announcements is where it was when the read began, and for
// kMaxAge at most: the age bounds what a change that nothing announced can cost, a corner seen late by
// that long. A desktop that announces nothing (no count) is read at every look.

#include <optional>
#include <vector>

#include "clock.h"
#include "monitor_info.h"

namespace pakto {

class KeptMonitors {
public:
    static constexpr Duration kMaxAge = std::chrono::milliseconds(500);

    // The list kept, if it still stands at `now` with the announcements counted at `announcements`;
    // nullptr when it must be read again.
    const std::vector<Rect>* standing(std::optional<unsigned> announcements, TimePoint now) const;
    // A list read at `readAt`, with the announcements counted right before its read began, so that a
    // change announced during the read has it read again.
    void keep(std::vector<Rect> monitors, std::optional<unsigned> announcementsBefore, TimePoint readAt);
    // The next look reads the list again, whatever was announced.
    void forget() { readAt_.reset(); }

private:
    std::vector<Rect> monitors_;
    std::optional<unsigned> announcements_;
    std::optional<TimePoint> readAt_;
};

}  // namespace pakto
