#pragma once
// Where on a desktop of one or more monitors the pointer can be. On a real desktop it cannot leave the
// monitors: a corner pixel that another monitor continues is no corner the user can aim for, a corner
// of the monitors' bounding box that lies on no monitor cannot be reached at all, and a point between
// monitors is where the system holds the pointer back at the nearest edge.

#include <vector>

#include "monitor_info.h"

namespace pakto {

// Whether `p` is a corner pixel of one of the monitors and the three pixels beyond it (beside it,
// above or below it, and diagonally) lie on no monitor.
bool isDesktopCorner(Point p, const std::vector<Rect>& monitors);

// `p` itself when it lies on a monitor, else the pixel of a monitor nearest to it; `p` when there is
// no monitor.
Point nearestPointOnMonitors(Point p, const std::vector<Rect>& monitors);

}  // namespace pakto
