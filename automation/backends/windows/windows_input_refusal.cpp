/*
 * Turns a refused SendInput into an error by probing whether the input desktop opens, falling back
 * on the code the refusal left.
 */
#include "windows_input_refusal.h"

#include <string>

namespace pakto {

bool inputDesktopIsOurs() {
    HDESK desk = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (!desk) return false;
    CloseDesktop(desk);
    return true;
}

AutomationError inputRefusal(bool inputDesktopOpens, DWORD lastError) {
    // The desktop test outranks the code: when the desktop did not open, lastError is not passed
    // on.
    if (!inputDesktopOpens)
        return AutomationError(SecureDesktop{}, "the input desktop is not ours (locked, UAC, Ctrl+Alt+Del)");
    return AutomationError::inputRefused(
        lastError, "SendInput took fewer events (Windows error " + std::to_string(lastError) + ")");
}

// The last error first: OpenInputDesktop sets its own.
void throwInputRefused() {
    const DWORD lastError = GetLastError();
    throw inputRefusal(inputDesktopIsOurs(), lastError);
}

}  // namespace pakto
