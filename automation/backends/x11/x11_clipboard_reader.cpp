#include "x11_clipboard_reader.h"

#include <poll.h>

#include <chrono>

namespace pakto {

namespace {

// An owner answers within milliseconds; one that takes longer is as good as none.
constexpr auto kAnswerLimit = std::chrono::milliseconds(1000);

}  // namespace

X11ClipboardReader::X11ClipboardReader(X11Connection& connection)
    : connection_(connection),
      clipboard_(connection.atom("CLIPBOARD")),
      utf8String_(connection.atom("UTF8_STRING")),
      property_(connection.atom("_PAKTO_CLIPBOARD_READ")),
      incr_(connection.atom("INCR")) {
    // Never mapped: it exists to receive the owner's answer.
    window_ = XCreateWindow(connection.display(), connection.root(), -10, -10, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, 0, nullptr);
}

X11ClipboardReader::~X11ClipboardReader() {
    if (!connection_.lost()) XDestroyWindow(connection_.display(), window_);
}

Window X11ClipboardReader::owner() {
    connection_.throwIfLost();
    const Window owner = XGetSelectionOwner(connection_.display(), clipboard_);
    connection_.throwIfFailed("读取剪贴板的所有者");
    return owner;
}

std::optional<std::string> X11ClipboardReader::text() {
    connection_.throwIfLost();
    Display* display = connection_.display();
    XDeleteProperty(display, window_, property_);
    XConvertSelection(display, clipboard_, utf8String_, property_, window_, CurrentTime);
    XFlush(display);
    if (!awaitAnswer()) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window_, property_, 0, 0x7fffffff, True, AnyPropertyType,
                                          &type, &format, &count, &remaining, &data);
    std::optional<std::string> text;
    if (status == Success && data && type != incr_ && format == 8 && remaining == 0)
        text.emplace(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

// True when the owner converted the text into the property; false when it refused or stayed silent.
bool X11ClipboardReader::awaitAnswer() {
    Display* display = connection_.display();
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window_, SelectionNotify, &event))
            return event.xselection.property != None;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0 || connection_.lost()) return false;
        pollfd watched{ConnectionNumber(display), POLLIN, 0};
        poll(&watched, 1, static_cast<int>(left.count()));
        XEventsQueued(display, QueuedAfterReading);
    }
}

}  // namespace pakto
