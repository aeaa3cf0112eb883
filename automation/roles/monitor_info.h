#pragma once
// Where the monitors lie and where the pointer is on them: what the fail-safe corner is read from, and
// where a glide starts.

#include <vector>

#include "point.h"

namespace pakto {

// A monitor's area on the desktop, in the same pixels as Point: the primary monitor's top-left corner
// is (0, 0), and the others lie around it, at negative coordinates too.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class MonitorInfo {
public:
    virtual ~MonitorInfo() = default;

    // Where the pointer is now, whoever moved it there.
    virtual Point pointerPosition() = 0;
    // Every monitor of the desktop as it is laid out now, the primary one first; a change of layout
    // (a monitor plugged in, moved, or its resolution changed) shows in the next call.
    virtual std::vector<Rect> monitors() = 0;
};

}  // namespace pakto
