#pragma once
// What a window manager and a user's eyes learn of a window from outside, without coordinates: whether
// it answers the window manager's ping in time, its title, and its pixels.

#include <chrono>
#include <optional>
#include <string>

namespace pakto::test {

// Sends _NET_WM_PING to the window as a window manager does and waits for the answer on the root
// window; the round trip, or nothing when no answer came within `limit`.
std::optional<std::chrono::microseconds> pingRoundTrip(unsigned long window, std::chrono::milliseconds limit);

// The window's title (_NET_WM_NAME, UTF-8).
std::string windowTitle(unsigned long window);

// The window's pixels as the screen shows them, in one string of bytes.
std::string windowPixels(unsigned long window);
// The same for the bottom `rows` rows only: where a main window's status bar is.
std::string bottomRowsPixels(unsigned long window, int rows);

}  // namespace pakto::test
