#pragma once
// A pixel of the desktop: where the pointer is or goes, where a window is looked for. A header of its
// own, so that what names only a place needs none of the desktop's roles.

namespace pakto {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

}  // namespace pakto
