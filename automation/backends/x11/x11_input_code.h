#pragma once
// How the X11 backend packs what it presses into an InputCode: a key as its key code (8 to 255), the
// button as its physical number with bit 8 set. The dying process's release and the guardian read it
// back to make their XTEST events, so it needs nothing but this header.

#include <cstdint>

#include "synthetic_input.h"

namespace pakto {

constexpr InputCode kX11ButtonBit = 0x100;

constexpr InputCode keyInputCode(std::uint8_t keycode) { return keycode; }
constexpr InputCode buttonInputCode(unsigned int button) { return kX11ButtonBit | (button & 0xff); }
constexpr bool isX11Button(InputCode code) { return (code & kX11ButtonBit) != 0; }
// The key code or button number of the event.
constexpr std::uint8_t x11Detail(InputCode code) { return static_cast<std::uint8_t>(code & 0xff); }

}  // namespace pakto
