/*
 * Binds the platform-neutral factory to X11; the caller owns the desktop.
 */
#include "platform_desktop.h"
#include "x11_desktop.h"

namespace pakto {

std::unique_ptr<Desktop> makePlatformDesktop() { return std::make_unique<X11Desktop>(); }

}  // namespace pakto
