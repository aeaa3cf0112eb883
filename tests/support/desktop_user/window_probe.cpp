/*
 * Looks at a window over a fresh X connection for each call, which DisplayHandle closes on return
 * or on a throw. The ping sends a message and polls for its echo, while the title and pixels are
 * plain requests to the server. The ping's stamp is the only state kept from one call to the next.
 */
#include "window_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <stdexcept>
#include <thread>

namespace pakto::test {

namespace {

// When the constructor throws, the destructor does not run, so XCloseDisplay never gets a null
// display.
struct DisplayHandle {
    Display* display = XOpenDisplay(nullptr);
    DisplayHandle() {
        if (!display) throw std::runtime_error("cannot open the display");
    }
    ~DisplayHandle() { XCloseDisplay(display); }
};

// Comparing the stamp rejects a late answer to an earlier ping, which would otherwise pass for
// this one.
bool isPingAnswer(const XEvent& e, Atom protocols, Atom ping, long stamp) {
    return e.type == ClientMessage && e.xclient.message_type == protocols &&
           static_cast<Atom>(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == stamp;
}

}  // namespace

std::optional<std::chrono::microseconds> pingRoundTrip(unsigned long window, std::chrono::milliseconds limit) {
    DisplayHandle h;
    Display* d = h.display;
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window, to the clients selecting structure events there (Qt's mask
    // is StructureNotify | SubstructureRedirect; the latter only a window manager may hold).
    XSelectInput(d, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    static long stamp = 1000;
    ++stamp;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    // Makes the server process the event selection before the ping goes out, so the answer cannot
    // be missed, and keeps that setup out of the measured time.
    XSync(d, False);
    const auto sent = std::chrono::steady_clock::now();
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
    const auto deadline = sent + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // XPending does not block, so XNextEvent runs only when an event is queued and the
        // deadline keeps being checked.
        while (XPending(d) > 0) {
            XEvent got;
            XNextEvent(d, &got);
            if (isPingAnswer(got, protocols, ping, stamp))
                return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

std::string windowTitle(unsigned long window) {
    DisplayHandle h;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(h.display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(h.display, "UTF8_STRING", False);
    // The length counts 32-bit units, so 4096 reads up to 16384 bytes. A window without the
    // property yields Success with null data, hence the second test.
    if (XGetWindowProperty(h.display, window, name, 0, 4096, False, utf8, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return "";
    std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
}

std::string bottomRowsPixels(unsigned long window, int rows) {
    DisplayHandle h;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(h.display, window, &attributes)) throw std::runtime_error("no such window");
    // Clamped so that the read starts inside the window: 24 rows of a 600-row window start at y =
    // 576, and a larger request takes the whole height.
    const int height = std::min(rows, attributes.height);
    XImage* image =
        XGetImage(h.display, window, 0, attributes.height - height, attributes.width, height, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("cannot read the window's pixels");
    std::string pixels(image->data, static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
}

// 1 << 20 exceeds the tallest window X allows (65535), so the clamp always picks the full height.
std::string windowPixels(unsigned long window) { return bottomRowsPixels(window, 1 << 20); }

}  // namespace pakto::test
