#pragma once
// Why Windows took fewer synthesized events than SendInput was given. The events of a program go only
// to the desktop that receives the user's input; while the screen is locked, or a UAC prompt or the
// Ctrl+Alt+Del screen is up, that is a secure desktop no ordinary program may open, and SendInput
// refuses. Anything else is named by the thread's last error.

#include <windows.h>

#include "automation_error.h"

namespace pakto {

// Whether this process may open the desktop that receives the user's input now.
bool inputDesktopIsOurs();

// The error for a refusal, given whether the input desktop could be opened and GetLastError.
AutomationError inputRefusal(bool inputDesktopOpens, DWORD lastError);

// Throws the error for a refusal that just happened.
[[noreturn]] void throwInputRefused();

}  // namespace pakto
