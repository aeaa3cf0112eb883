/*
 * Supplies a WindowsDesktop behind the Desktop interface, owned by the caller.
 */
#include "platform_desktop.h"
#include "windows_desktop.h"

namespace pakto {

std::unique_ptr<Desktop> makePlatformDesktop() { return std::make_unique<WindowsDesktop>(); }

}  // namespace pakto
