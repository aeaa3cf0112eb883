#pragma once
// How the Windows backend packs what it presses into an InputCode: a key as its virtual key with its
// scan code in the upper half, the primary button as bit 31 with bit 0 saying whether the buttons are
// swapped (the primary one is then the right). The dying process's release and the guardian read it
// back to make their SendInput events, so it needs nothing but this header.

#include <cstdint>

#include "synthetic_input.h"

namespace pakto {

constexpr InputCode kWindowsButtonBit = 0x80000000u;

constexpr InputCode keyInputCode(std::uint16_t virtualKey, std::uint16_t scanCode) {
    return virtualKey | static_cast<InputCode>(scanCode) << 16;
}
constexpr InputCode buttonInputCode(bool swapped) { return kWindowsButtonBit | (swapped ? 1u : 0u); }
constexpr bool isWindowsButton(InputCode code) { return (code & kWindowsButtonBit) != 0; }
constexpr bool buttonsSwapped(InputCode code) { return (code & 1u) != 0; }
constexpr std::uint16_t virtualKeyOf(InputCode code) { return static_cast<std::uint16_t>(code & 0xffff); }
constexpr std::uint16_t scanCodeOf(InputCode code) { return static_cast<std::uint16_t>(code >> 16); }

}  // namespace pakto
