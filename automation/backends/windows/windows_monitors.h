#pragma once
// The monitors of the Windows desktop, in physical pixels (the process is per-monitor DPI aware), the
// primary one first. Read afresh at every call: enumerating them is a few microseconds in the window
// manager, and it needs no window to hear WM_DISPLAYCHANGE on, so a layout change shows at once.

#include <vector>

#include "desktop.h"

namespace pakto {

// Throws AutomationError (Platform) when Windows names no monitor at all.
std::vector<Rect> windowsMonitors();

}  // namespace pakto
