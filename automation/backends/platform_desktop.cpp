/*
 * Chooses the desktop at compile time: the Windows class under _WIN32, the X11 class everywhere
 * else.
 */
#include "platform_desktop.h"

#ifdef _WIN32
#include "windows/windows_desktop.h"
#else
#include "x11/x11_desktop.h"
#endif

namespace pakto {

std::unique_ptr<Desktop> makePlatformDesktop() {
#ifdef _WIN32
    return std::make_unique<WindowsDesktop>();
#else
    return std::make_unique<X11Desktop>();
#endif
}

}  // namespace pakto
