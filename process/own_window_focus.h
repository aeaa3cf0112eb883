#pragma once
// Gives the keyboard focus to the tool's own window when it comes forward. Qt's activation does it
// through the window manager; on X11 without one, Qt sets the focus itself, stamped with the time of
// the last event it saw, and the X server ignores a focus change older than the last one, which the
// program the user worked in since has made. There the focus is set at the server's current time.
// Elsewhere, and beside a window manager, Qt's activation is left to do it alone.

#include <cstdint>

namespace pakto {

// `nativeWindow` is the X window of the tool's main window.
void focusOwnWindowWithoutWindowManager(std::uintptr_t nativeWindow);

}  // namespace pakto
