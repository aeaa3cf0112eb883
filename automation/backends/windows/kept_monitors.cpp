#include "kept_monitors.h"

#include <utility>

namespace pakto {

const std::vector<Rect>* KeptMonitors::standing(std::optional<unsigned> announcements, TimePoint now) const {
    if (!readAt_ || !announcements || !announcements_ || *announcements != *announcements_) return nullptr;
    // A clock that went back tells nothing of the age.
    if (now < *readAt_ || now - *readAt_ >= kMaxAge) return nullptr;
    return &monitors_;
}

void KeptMonitors::keep(std::vector<Rect> monitors, std::optional<unsigned> announcementsBefore, TimePoint readAt) {
    monitors_ = std::move(monitors);
    announcements_ = announcementsBefore;
    readAt_ = readAt;
}

}  // namespace pakto
