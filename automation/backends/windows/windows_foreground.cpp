/*
 * Asks Windows for the foreground window, then its owner's process id, with 0 when either step
 * fails.
 */
#include "windows_foreground.h"

#include <windows.h>

namespace pakto {

ApplicationId foregroundApplication() {
    HWND window = GetForegroundWindow();
    if (!window) return 0;
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(window, &pid)) return 0;
    return pid;
}

}  // namespace pakto
