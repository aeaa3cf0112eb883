#include "windows_failure.h"

#include <windows.h>

#include <string>
#include <utility>

#include "automation_error.h"

namespace pakto {

void throwWindowsFailure(PlatformFailure failure, const char* detail) {
    failure.systemError = GetLastError();
    std::string withCode = detail;
    if (failure.systemError != 0) withCode += " (Windows error " + std::to_string(failure.systemError) + ")";
    throw AutomationError::platform(std::move(failure), withCode);
}

void throwWindowsFailure(PlatformReason reason, const char* detail) {
    PlatformFailure failure;
    failure.reason = reason;
    throwWindowsFailure(std::move(failure), detail);
}

}  // namespace pakto
