/*
 * Registers window classes under the executable's module handle, with only a procedure and name
 * set.
 */
#include "windows_window_class.h"

namespace pakto {

bool registerWindowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    // An existing class keeps its first procedure; `procedure` is then ignored.
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace pakto
