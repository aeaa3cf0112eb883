/*
 * Fills in a window class and counts an earlier registration as success.
 */
#include "window_class.h"

bool registerVisibleWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int background) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows expects a colour index plus one here.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
