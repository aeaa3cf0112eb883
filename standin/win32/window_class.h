#pragma once
// The stand-in's visible window classes, each registered once per process by whichever window asks first.

#include <windows.h>

// Registers `name` with `procedure`, an arrow cursor and `background` (a system colour index); true
// also when it was registered before.
bool registerVisibleWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int background);
