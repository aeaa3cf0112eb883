#pragma once
// How a refused Windows call becomes the error the user sees: a Chinese sentence saying what could not
// be done, with the system's error code so a support request can name the exact cause.

#include <string>

namespace pakto {

// Throws AutomationError(FailureKind::Platform) with `what` and the thread's last Windows error.
[[noreturn]] void throwWindowsFailure(const std::string& what);

}  // namespace pakto
