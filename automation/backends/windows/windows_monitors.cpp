/*
 * Reads the monitor layout in one enumeration and derives from it either the list with the primary
 * first or the bounding rectangle. Handles and areas are filled in step, so an index found in one
 * list serves the other. The handles are queried only when the layout leaves the primary
 * undecided.
 */
#include "windows_monitors.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "windows_failure.h"

namespace pakto {

namespace {

struct Enumerated {
    std::vector<HMONITOR> handles;
    std::vector<Rect> areas;
};

// Without a device context, the rectangle Windows hands each monitor's callback is the monitor's whole
// area, as GetMonitorInfo names it in rcMonitor.
BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT r, LPARAM into) {
    auto& found = *reinterpret_cast<Enumerated*>(into);
    // Right and bottom are exclusive, so a left of -1920 and a right of 0 make a width of 1920.
    const Rect area{r->left, r->top, r->right - r->left, r->bottom - r->top};
    // An empty area is skipped in both lists; TRUE keeps the enumeration going, where FALSE would
    // end it.
    if (area.width <= 0 || area.height <= 0) return TRUE;
    found.handles.push_back(monitor);
    found.areas.push_back(area);
    return TRUE;
}

Enumerated enumeratedMonitors() {
    Enumerated found;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Where the layout cannot tell, each monitor is asked whether it is the primary one.
std::optional<std::size_t> primaryByFlags(const std::vector<HMONITOR>& handles) {
    for (std::size_t i = 0; i < handles.size(); ++i) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(handles[i], &info) && (info.dwFlags & MONITORINFOF_PRIMARY)) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> primaryByLayout(const std::vector<Rect>& monitors) {
    std::optional<std::size_t> primary;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (monitors[i].x != 0 || monitors[i].y != 0) continue;
        // A second corner at the origin makes the layout ambiguous, and windowsMonitors then turns
        // to the flags.
        if (primary) return std::nullopt;
        primary = i;
    }
    return primary;
}

std::vector<Rect> windowsMonitors() {
    Enumerated found = enumeratedMonitors();
    if (found.areas.empty()) throwWindowsFailure(WindowsReason::MonitorsUnreadable, "EnumDisplayMonitors found none");
    std::optional<std::size_t> primary = primaryByLayout(found.areas);
    if (!primary) primary = primaryByFlags(found.handles);
    // Brings the primary forward and keeps the others in order: with index 2, A B C D becomes C A
    // B D. The handles stay as they were, so the lists no longer match afterwards.
    if (primary) std::rotate(found.areas.begin(), found.areas.begin() + *primary, found.areas.begin() + *primary + 1);
    return std::move(found.areas);
}

Rect virtualScreenOf(const std::vector<Rect>& monitors) {
    if (monitors.empty()) throwWindowsFailure(WindowsReason::ScreenSizeUnknown, "the virtual screen has no size");
    int left = monitors.front().x, top = monitors.front().y;
    int right = left + monitors.front().width, bottom = top + monitors.front().height;
    // Monitors left of or above the primary have negative corners: 1920x1080 at (0,0) with
    // 1280x1024 at (-1280,0) gives left -1280, width 3200, height 1080.
    for (const Rect& m : monitors) {
        left = std::min(left, m.x);
        top = std::min(top, m.y);
        right = std::max(right, m.x + m.width);
        bottom = std::max(bottom, m.y + m.height);
    }
    return {left, top, right - left, bottom - top};
}

Rect windowsVirtualScreen() { return virtualScreenOf(enumeratedMonitors().areas); }

}  // namespace pakto
