#pragma once
// The window classes of the backend's own hidden windows, registered once per process whoever asks
// first.

#include <windows.h>

namespace pakto {

// Registers `name` with `procedure` for this module; true also when it was registered before.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure);

}  // namespace pakto
