#pragma once
// The monitors of the Windows desktop, in physical pixels (the process is per-monitor DPI aware), the
// primary one first. Read afresh at every call, so a layout change shows at once. Each question to the
// window manager about the displays costs it a look at whether they changed (under Wine, three
// requests to its server), so each reading here is made with one enumeration of the monitors.

#include <cstddef>
#include <optional>
#include <vector>

#include "monitor_info.h"

namespace pakto {

// Throws AutomationError (Platform) when Windows names no monitor at all.
std::vector<Rect> windowsMonitors();

// The virtual screen: the bounding rectangle of every monitor, the same area that SM_XVIRTUALSCREEN,
// SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN and SM_CYVIRTUALSCREEN name, read at once. Throws
// AutomationError (Platform) when it has no size.
Rect windowsVirtualScreen();
// The same area for monitors already read.
Rect virtualScreenOf(const std::vector<Rect>& monitors);

// Of the monitors as enumerated, the index of the primary one where the layout alone tells it: Windows
// lays every other monitor out around the primary's top-left corner, at the origin, so it is the one
// monitor whose top-left corner is there. Nothing when no monitor, or more than one, has its corner
// there; then only each monitor's flags can tell.
std::optional<std::size_t> primaryByLayout(const std::vector<Rect>& monitors);

}  // namespace pakto
