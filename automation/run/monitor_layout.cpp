#include "monitor_layout.h"

#include <algorithm>

namespace pakto {

namespace {

bool onAnyMonitor(Point p, const std::vector<Rect>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [p](const Rect& m) { return m.contains(p); });
}

bool openBeyond(Point p, int dx, int dy, const std::vector<Rect>& monitors) {
    return !onAnyMonitor({p.x + dx, p.y}, monitors) && !onAnyMonitor({p.x, p.y + dy}, monitors) &&
           !onAnyMonitor({p.x + dx, p.y + dy}, monitors);
}

// The ways out of a monitor along one axis at `at`: -1 at its first pixel, +1 at its last, both on a
// monitor one pixel across, none inside. Asked between every two moves of a glide, so nothing is
// allocated.
struct Ways {
    int way[2] = {0, 0};
    int count = 0;
};

Ways outwards(int at, int first, int extent) {
    Ways ways;
    if (at == first) ways.way[ways.count++] = -1;
    if (at == first + extent - 1) ways.way[ways.count++] = 1;
    return ways;
}

bool isCornerOf(const Rect& m, Point p, const std::vector<Rect>& monitors) {
    if (!m.contains(p)) return false;
    const Ways xs = outwards(p.x, m.x, m.width);
    const Ways ys = outwards(p.y, m.y, m.height);
    for (int i = 0; i < xs.count; ++i)
        for (int j = 0; j < ys.count; ++j)
            if (openBeyond(p, xs.way[i], ys.way[j], monitors)) return true;
    return false;
}

}  // namespace

Point nearestPointOnMonitors(Point p, const std::vector<Rect>& monitors) {
    if (monitors.empty() || onAnyMonitor(p, monitors)) return p;
    Point best = p;
    long long bestDistance = -1;
    for (const Rect& m : monitors) {
        const Point q{std::clamp(p.x, m.x, m.x + m.width - 1), std::clamp(p.y, m.y, m.y + m.height - 1)};
        const long long dx = q.x - p.x, dy = q.y - p.y;
        const long long distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            best = q;
            bestDistance = distance;
        }
    }
    return best;
}

bool isDesktopCorner(Point p, const std::vector<Rect>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [&](const Rect& m) { return isCornerOf(m, p, monitors); });
}

}  // namespace pakto
