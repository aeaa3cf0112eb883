#pragma once
// How a refused Windows call becomes an AutomationError: the reason, and the system's error code so
// that a support request can name the exact cause. The window words it for the user.

#include "platform_failure.h"

namespace pakto {

// Throws AutomationError(Platform) with the reason and the thread's last Windows error; `detail` names
// the call for developers. Nothing runs before the error is read that could change it.
[[noreturn]] void throwWindowsFailure(WindowsReason reason, const char* detail);
[[noreturn]] void throwWindowsFailure(PointerNotPlaced failure, const char* detail);

}  // namespace pakto
