#include "platform_desktop.h"

#ifdef _WIN32
#include "windows/windows_desktop.h"
#else
#include "x11/x11_desktop.h"
#endif

namespace pakto {

Desktop& platformDesktop() {
#ifdef _WIN32
    static WindowsDesktop desktop;
#else
    static X11Desktop desktop;
#endif
    return desktop;
}

}  // namespace pakto
