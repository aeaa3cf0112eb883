#pragma once
// The class of a window that a test makes for itself. Registering it again, as each object of a
// test does, fails harmlessly: the first registration serves.

#include <windows.h>

inline void registerTestWindowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}
