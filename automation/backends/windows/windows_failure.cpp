#include "windows_failure.h"

#include <windows.h>

#include "automation_error.h"

namespace pakto {

void throwWindowsFailure(const std::string& what) {
    const DWORD code = GetLastError();
    std::string detail = what;
    if (code != 0) detail += "（Windows 错误代码 " + std::to_string(code) + "）";
    throw AutomationError(FailureKind::Platform, detail);
}

}  // namespace pakto
