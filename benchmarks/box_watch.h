#pragma once
// What the user sees of a stop: the box that tells of it, mapped on the X server, watched from a
// connection of its own; and the user's press on a point of the screen, made through XTEST as a mouse
// makes it. Apart from the Qt code, whose names Xlib's macros would clash with.

#include <chrono>
#include <memory>
#include <optional>

namespace pakto::bench {

// Watches the display of DISPLAY for a top-level window being mapped, from its construction on.
class MapWatch {
public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // When the first top-level window mapped at or after `from` was seen, waiting up to `limit`.
    std::optional<std::chrono::steady_clock::time_point> firstMapAfter(std::chrono::steady_clock::time_point from,
                                                                       std::chrono::milliseconds limit);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Moves the pointer to (x, y) of the screen and presses and lets go of the left button there; the time
// just before the move went out.
std::chrono::steady_clock::time_point clickOnTheDisplay(int x, int y);

}  // namespace pakto::bench
