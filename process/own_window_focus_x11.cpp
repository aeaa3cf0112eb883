// The focus set at the server's current time where no window manager runs: Xlib on a connection of
// its own, opened for the one request, so that Qt's connection is left as Qt keeps it.

#include "own_window_focus.h"

// Qt's headers before Xlib's, whose macros (Bool, None) clash with Qt's names.
#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace pakto {

namespace {

// A window manager that follows the common hints names its check window on the root.
bool hasWindowManager(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace

void focusOwnWindowWithoutWindowManager(std::uintptr_t nativeWindow) {
    if (nativeWindow == 0 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    if (!hasWindowManager(display))
        XSetInputFocus(display, static_cast<Window>(nativeWindow), RevertToParent, CurrentTime);
    XCloseDisplay(display);
}

}  // namespace pakto
