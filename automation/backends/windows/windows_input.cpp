#include "windows_input.h"

#include <utility>

#include "automation_error.h"
#include "windows_failure.h"
#include "windows_input_refusal.h"
#include "windows_monitors.h"
#include "windows_own_input.h"

namespace pakto {

namespace {

// A window of a program with more rights drops the events without SendInput saying so (the click's
// point is checked for one beforehand); a refusal it does report is a locked or secure desktop, or
// what the last error names.
void send(INPUT& input) {
    SetLastError(0);
    ownInput().sending(input);
    const UINT sent = SendInput(1, &input, sizeof(INPUT));
    ownInput().sent();
    if (sent == 1) return;
    throwInputRefused();
}

// Absolute coordinates span 0..65535 over the virtual screen and Windows scales them back down,
// truncating. Aiming at the middle of the pixel makes the truncation land on the pixel itself for any
// screen size.
LONG normalised(int pixel, int origin, int extent) {
    const long long twice = 2LL * (pixel - origin) + 1;
    return static_cast<LONG>(twice * 65536 / (2LL * extent));
}

bool pointerIsAt(Point p) {
    POINT now;
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
}

void sendAbsoluteMove(Point to, const Rect& screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = normalised(to.x, screen.x, screen.width);
    input.mi.dy = normalised(to.y, screen.y, screen.height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    send(input);
}

}  // namespace

bool sendPointerMove(Point to, const Rect& aim) {
    sendAbsoluteMove(to, aim);
    if (pointerIsAt(to)) return false;
    // The monitors changed since `aim` was read: the move is made again as the system lays them out now.
    const Rect screen = windowsVirtualScreen();
    if (!(screen == aim)) {
        sendAbsoluteMove(to, screen);
        if (pointerIsAt(to)) return true;
    }
    // Pointer ballistics or a driver's own scaling can still leave it a pixel off; the click must
    // land where it was aimed, so the position is set outright when that happens.
    if (!SetCursorPos(to.x, to.y) || !pointerIsAt(to)) {
        throwWindowsFailure(PointerNotPlaced{to}, "SetCursorPos did not place the pointer");
    }
    return true;
}

DWORD primaryButtonFlags(bool down, bool buttonsSwapped) {
    if (buttonsSwapped) return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
}

void sendPrimaryButton(bool down, bool buttonsSwapped) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = primaryButtonFlags(down, buttonsSwapped);
    send(input);
}

WORD virtualKeyFor(Key key) {
    switch (key) {
        case Key::Control: return VK_CONTROL;
        case Key::Shift: return VK_SHIFT;
        case Key::F: return 'F';
        case Key::V: return 'V';
        case Key::A: return 'A';
        case Key::Enter: return VK_RETURN;
        case Key::Escape: return VK_ESCAPE;
    }
    return 0;
}

ModifierSet modifiersInKeyState() {
    const std::pair<int, ModifierSet> keys[] = {{VK_SHIFT, modifier::kShift},
                                                {VK_CONTROL, modifier::kControl},
                                                {VK_MENU, modifier::kAlt},
                                                {VK_LWIN, modifier::kSuper},
                                                {VK_RWIN, modifier::kSuper}};
    ModifierSet down = 0;
    for (const auto& [vk, bit] : keys)
        if (GetAsyncKeyState(vk) < 0) down |= bit;
    return down;
}

bool escapeDownOrTappedSinceLastCall() {
    const SHORT state = GetAsyncKeyState(VK_ESCAPE);
    return (state & 0x8000) != 0 || (state & 1) != 0;
}

void sendKey(Key key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKeyFor(key);
    // Some clients read the scan code rather than the virtual key (raw input, games' chat boxes), so
    // both are filled as a real keyboard would.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(input.ki.wVk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(input);
}

}  // namespace pakto
