#include "windows_own_input.h"

namespace pakto {

namespace {

// A signature packs what the hooks are shown of an event: its kind, whether a key goes down, and the
// key's scan code (Windows may show a virtual key other than the one sent, as the left Ctrl for Ctrl,
// but the scan code as sent).
constexpr std::uint64_t kKeyKind = 1;
constexpr std::uint64_t kPointerKind = 2;

std::uint64_t keySignature(bool down, std::uint64_t scan) { return kKeyKind | (down ? 4u : 0u) | (scan << 8); }

bool isKeyDown(WPARAM message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

}  // namespace

std::uint64_t OwnInput::signatureOf(const INPUT& input) noexcept {
    if (input.type == INPUT_KEYBOARD) return keySignature((input.ki.dwFlags & KEYEVENTF_KEYUP) == 0, input.ki.wScan);
    if (input.type == INPUT_MOUSE) return kPointerKind;
    return kNone;
}

bool OwnInput::isOwnKey(WPARAM message, const KBDLLHOOKSTRUCT& key) const noexcept {
    if ((key.flags & LLKHF_INJECTED) == 0) return false;
    return inFlight_.load() == keySignature(isKeyDown(message), key.scanCode);
}

bool OwnInput::isOwnPointerEvent(WPARAM, const MSLLHOOKSTRUCT& event) const noexcept {
    return (event.flags & LLMHF_INJECTED) != 0 && inFlight_.load() == kPointerKind;
}

OwnInput& ownInput() {
    static OwnInput own;
    return own;
}

}  // namespace pakto
