#include "windows_failure.h"

#include <windows.h>

#include <string>
#include <utility>

#include "automation_error.h"

namespace pakto {

namespace {

// `failure` holds the code already, read by the caller before anything else could change it.
template <class Refusal>
[[noreturn]] void throwWithCode(Refusal failure, const char* detail) {
    std::string withCode = detail;
    if (failure.systemError != 0) withCode += " (Windows error " + std::to_string(failure.systemError) + ")";
    throw AutomationError::platform(std::move(failure), withCode);
}

}  // namespace

void throwWindowsFailure(WindowsReason reason, const char* detail) {
    throwWithCode(WindowsRefusal{reason, GetLastError()}, detail);
}

void throwWindowsFailure(PointerNotPlaced failure, const char* detail) {
    failure.systemError = GetLastError();
    throwWithCode(std::move(failure), detail);
}

}  // namespace pakto
