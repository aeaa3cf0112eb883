#pragma once
// The moment of the user's input as the platform stamps its events: milliseconds on the one clock that
// the window's input events and the Esc watch both read (the X server's time on X11, the system's tick
// count on Windows). The count wraps around at 2^32 ms, so only the difference of two moments less than
// 24 days apart means anything, and two moments are compared by it.

#include <cstdint>

namespace pakto {

using InputTime = std::uint32_t;

// Whether `a` came before `b`, across a wrap of the count too.
constexpr bool inputCameBefore(InputTime a, InputTime b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a - b)) < 0;
}

}  // namespace pakto
