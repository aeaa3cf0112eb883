#include "windows_monitors.h"

#include <windows.h>

#include "windows_failure.h"

namespace pakto {

namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM into) {
    auto& monitors = *reinterpret_cast<std::vector<Rect>*>(into);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    const Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (area.width <= 0 || area.height <= 0) return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), area);
    else
        monitors.push_back(area);
    return TRUE;
}

}  // namespace

std::vector<Rect> windowsMonitors() {
    std::vector<Rect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) throwWindowsFailure(WindowsReason::MonitorsUnreadable, "EnumDisplayMonitors found none");
    return monitors;
}

}  // namespace pakto
